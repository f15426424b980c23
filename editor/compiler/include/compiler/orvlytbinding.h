// The key configuration file library OrvLyt as the compiler calls it: bound by name at the first
// call of each routine, so that a missing library or routine fails only the build that needs it.
//
// The library is loaded from the suite's program folder by absolute path (never through a search
// that the current folder or the environment could steer). Each routine is looked up when it is
// first called and kept for the life of the binding.
#pragma once

#include "lyt/orvlyt.h"
#include "platform/boundlibrary.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tav::compiler {

// A library or routine that cannot be bound. `what()` is a technical text; `library` and
// `routine` name what is missing (`routine` empty when the library itself cannot be loaded),
// `reason` is the loader's own message.
class LytBindingError : public std::runtime_error {
public:
    LytBindingError(QString library, QString routine, QString reason);
    QString library;
    QString routine;
    QString reason;
};

// The routines of OrvLyt that the compiler uses, with the library's own signatures. Virtual, so
// that a test can put a failure in front of one routine and pass the others through. Each member
// throws LytBindingError when its routine cannot be bound; otherwise it returns what the library
// returns (with the reason of a failure in the thread's last-error value).
class OrvLytRoutines {
public:
    virtual ~OrvLytRoutines() = default;

    virtual LytFileHandle LytCreateFileA(const char* path) = 0;
    virtual std::int32_t LytCloseFile(LytFileHandle file) = 0;
    virtual std::int32_t LytCloseFileEx(LytFileHandle file, std::int32_t save) = 0;
    virtual std::int32_t LytWriteUserInfoA(LytFileHandle file, const char* text,
                                           std::int32_t length) = 0;
    virtual std::int32_t LytWriteFileVersionA(LytFileHandle file, const char* text,
                                              std::int32_t length) = 0;
    virtual std::int32_t LytWritePanelLockTime(LytFileHandle file, std::uint32_t ms) = 0;
    virtual std::int32_t LytWritePanelCount(LytFileHandle file, std::uint8_t count) = 0;
    virtual std::int32_t LytWriteKeyLayerMode(LytFileHandle file, std::uint8_t mode) = 0;
    virtual std::int32_t LytWritePanelLockGroupEx(LytFileHandle file, std::uint8_t panel,
                                                  const std::int32_t* entries,
                                                  std::uint8_t count) = 0;
    virtual std::int32_t LytWriteSpecialLedNumber(LytFileHandle file, std::uint8_t panel,
                                                  std::uint8_t layer, std::int32_t ledType,
                                                  std::uint8_t number) = 0;
    virtual std::int32_t LytWriteKeySwitchNumber(LytFileHandle file, std::uint8_t panel,
                                                 std::uint8_t layer, std::uint8_t index,
                                                 std::uint8_t number) = 0;
    virtual std::int32_t LytWriteKeyScanCodes(LytFileHandle file, std::uint8_t panel,
                                              std::uint8_t layer, std::uint8_t key,
                                              const std::uint8_t* codes, std::uint8_t pressCount,
                                              std::uint8_t releaseCount) = 0;
};

// The binding by name. Thread-safe lookups; the library stays loaded for the life of the process
// once it was loaded (it keeps the process's one open file in its own state).
class OrvLytBinding : public OrvLytRoutines {
public:
    // Binds the library at `libraryPath` (absolute); by default the suite's program folder's
    // libOrvLyt.so.
    explicit OrvLytBinding(std::string libraryPath = DefaultLibraryPath());

    // <program folder>libOrvLyt.so.
    static std::string DefaultLibraryPath();

    // The binding every build uses: one per process, over the default path.
    static OrvLytBinding& Shared();

    const std::string& LibraryPath() const { return m_path; }

    LytFileHandle LytCreateFileA(const char* path) override;
    std::int32_t LytCloseFile(LytFileHandle file) override;
    std::int32_t LytCloseFileEx(LytFileHandle file, std::int32_t save) override;
    std::int32_t LytWriteUserInfoA(LytFileHandle file, const char* text,
                                   std::int32_t length) override;
    std::int32_t LytWriteFileVersionA(LytFileHandle file, const char* text,
                                      std::int32_t length) override;
    std::int32_t LytWritePanelLockTime(LytFileHandle file, std::uint32_t ms) override;
    std::int32_t LytWritePanelCount(LytFileHandle file, std::uint8_t count) override;
    std::int32_t LytWriteKeyLayerMode(LytFileHandle file, std::uint8_t mode) override;
    std::int32_t LytWritePanelLockGroupEx(LytFileHandle file, std::uint8_t panel,
                                          const std::int32_t* entries, std::uint8_t count) override;
    std::int32_t LytWriteSpecialLedNumber(LytFileHandle file, std::uint8_t panel,
                                          std::uint8_t layer, std::int32_t ledType,
                                          std::uint8_t number) override;
    std::int32_t LytWriteKeySwitchNumber(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                         std::uint8_t index, std::uint8_t number) override;
    std::int32_t LytWriteKeyScanCodes(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                      std::uint8_t key, const std::uint8_t* codes,
                                      std::uint8_t pressCount, std::uint8_t releaseCount) override;

private:
    // The routine's address, binding the library and the routine when not done yet; throws
    // LytBindingError.
    void* Resolve(const char* name);
    template <typename Fn> Fn Bind(const char* name) { return reinterpret_cast<Fn>(Resolve(name)); }

    std::string m_path;
    BoundLibrary m_library;
};

} // namespace tav::compiler
