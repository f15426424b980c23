// What a program started on the simulated CE device (the platform probe, the loader) uses of
// its device (remote/cedevice.h): the device's libraries and its registry. The device is the
// folder TAVORA_CE_DEVICE names, as the remote API sets it for every program it starts.
#pragma once

#include "remote/deviceregistry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tav::remote {

// A library of the device, loaded by its CE file name ("BSSYS.DLL") from <device>/Windows/
// only (exact name first, then without regard to case): never from the current folder or the
// library search path. A library that belongs to another user or that group or others may
// write is not loaded. The library is unloaded when the object goes.
class DeviceLibrary {
public:
    // nullopt with the reason in `why` when the file is missing, not private to the user, or
    // cannot be loaded.
    static std::optional<DeviceLibrary> load(const std::filesystem::path& device,
                                             std::string_view fileName, std::string* why = nullptr);

    DeviceLibrary(DeviceLibrary&& other) noexcept;
    DeviceLibrary& operator=(DeviceLibrary&& other) noexcept;
    DeviceLibrary(const DeviceLibrary&) = delete;
    DeviceLibrary& operator=(const DeviceLibrary&) = delete;
    ~DeviceLibrary();

    const std::filesystem::path& file() const noexcept { return file_; }

    // The routine's address; nullptr when missing. A C++ decorated name of the form
    // "?Name@@..." is tried as written first and then as "Name": an ELF library cannot export
    // the decorated form (the linker reads "@@" as a symbol version), so the device's stand-in
    // libraries export the plain name.
    void* routine(std::string_view name) const;

private:
    DeviceLibrary(std::filesystem::path file, void* handle)
        : file_(std::move(file)), handle_(handle) {}
    std::filesystem::path file_;
    void* handle_ = nullptr;
};

// The plain name inside a decorated one ("?BsCheckPlatform@@YAHXZ" -> "BsCheckPlatform");
// nullopt for a name that is not of that form.
std::optional<std::string> undecoratedName(std::string_view name);

// The device's registry file.
std::filesystem::path deviceRegistryFile(const std::filesystem::path& device);

} // namespace tav::remote
