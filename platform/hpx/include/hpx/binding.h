// Binding the device interface library (hpx/orvhpx.h) at run time. Each routine is looked up by
// name at its first call; a library or routine that cannot be bound fails only that call (with
// BindError), so a program starts and runs without the library. The library is opened only from
// an absolute path (by default the running program's own folder): never from the current folder
// or through the library search path, which others could steer.
//
//     tav::hpx::HpxLibrary& hpx = tav::hpx::programLibrary();
//     std::int32_t type = 0;
//     try { if (hpx.GetDeviceType(&type) == 1) ... } catch (const tav::hpx::BindError&) { ... }
#pragma once

#include "hpx/orvhpx.h"
#include "platform/boundlibrary.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tav::hpx {

// A library or routine that cannot be bound; what() reads "File not found: <file> (<reason>)"
// or "Routine not found: <name> in <file>".
class BindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// <program folder>libOrvHpx.so: where the editor and the file-manager extensions load it from.
std::filesystem::path programLibraryPath();

// The routine name of a loader ordinal (HpxOrdinal); nullptr for any other number.
const char* routineOfOrdinal(int ordinal) noexcept;

class HpxLibrary {
public:
    // `file` must be absolute; a relative one fails every call. Nothing is opened here.
    explicit HpxLibrary(std::filesystem::path file = programLibraryPath());
    HpxLibrary(const HpxLibrary&) = delete;
    HpxLibrary& operator=(const HpxLibrary&) = delete;

    const std::filesystem::path& file() const noexcept { return library_.file(); }

    // The routine's address, opening the library first when needed (a failed open is tried
    // again at the next call). Throws BindError.
    void* routine(const char* name);
    // By loader ordinal; throws BindError for an unknown ordinal too.
    void* routineByOrdinal(int ordinal);

    // True when the library opens and has the routine; never throws.
    bool has(const char* name) noexcept;

    // The routines, each bound at its first call; they throw BindError when it cannot be bound
    // and otherwise return what the library returns.
    std::int32_t GetDeviceType(std::int32_t* deviceType);
    std::int32_t EnableKeys(std::int32_t enable);
    std::int32_t SetPanelNumber(std::int32_t panelNumber);
    std::int32_t GetKeyMatrix(std::uint8_t* matrix, std::int32_t size);
    std::int32_t DownloadKeyCfgFile(const char* path, HpxProgressCallback callback,
                                    intptr_t context);
    std::int32_t DownloadFileA(const char* path, std::uint32_t flags, HpxProgressCallback callback,
                               intptr_t context);
    std::int32_t ReadDeviceType(std::int32_t* deviceType);
    std::int32_t ReadVersionText(std::int32_t item, char16_t* buffer, std::int32_t size);
    std::int32_t ReadInfoText(std::int32_t item, char16_t* buffer, std::int32_t size);
    std::int32_t DownloadToDevice(const char16_t* path, HpxProgressCallback callback,
                                  intptr_t context);
    std::int32_t UploadFromDevice(const char16_t* path, HpxProgressCallback callback,
                                  intptr_t context);
    std::int32_t RestartSystem();

private:
    template <class F> F* bind(const char* name) { return reinterpret_cast<F*>(routine(name)); }

    BoundLibrary library_;
};

// The process's library over programLibraryPath().
HpxLibrary& programLibrary();

} // namespace tav::hpx
