/*
 * Loads a shared library from a device's Windows folder into this process and finds routines in it
 * by name. load checks folder and file before opening, and the resulting object owns the handle
 * until it is destroyed or moved from.
 */
#include "remote/ondevice.h"

#include "platform/paths.h"
#include "remote/cedevice.h"

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace tav::remote {

std::optional<std::string> undecoratedName(std::string_view name) {
    if (name.size() < 2 || name.front() != '?') {
        return std::nullopt;
    }
    // For ?Run@@YAHXZ the @@ is at 4, so the 3 characters from 1 give Run. A position below 2
    // would mean an empty name.
    const std::size_t at = name.find("@@");
    if (at == std::string_view::npos || at < 2) {
        return std::nullopt;
    }
    return std::string(name.substr(1, at - 1));
}

fs::path deviceRegistryFile(const fs::path& device) {
    return device / kRegistryFile;
}

std::optional<DeviceLibrary> DeviceLibrary::load(const fs::path& device, std::string_view fileName,
                                                 std::string* why) {
    const fs::path folder = device / kWindowsFolder;
    const auto file = paths::findInFolder(folder, fileName, paths::EntryKind::Files);
    if (!file) {
        if (why != nullptr) {
            *why = (folder / std::string(fileName)).string() + ": not found";
        }
        return std::nullopt;
    }
    // Must come before dlopen, which already runs the library's initialisers.
    if (!isPrivateToUser(folder, why) || !isPrivateToUser(*file, why)) {
        return std::nullopt;
    }
    const fs::path absolute = fs::absolute(*file);
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call.
    void* handle = ::dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (why != nullptr) {
            // dlerror clears its message when read, so it is called once and kept.
            const char* e = ::dlerror();
            *why = absolute.string() + ": " + (e != nullptr ? e : "cannot be loaded");
        }
        return std::nullopt;
    }
    return DeviceLibrary(absolute, handle);
}

DeviceLibrary::DeviceLibrary(DeviceLibrary&& other) noexcept
    : file_(std::move(other.file_)), handle_(other.handle_) {
    // Leaves a single owner, so the handle is closed once.
    other.handle_ = nullptr;
}

DeviceLibrary& DeviceLibrary::operator=(DeviceLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) {
            ::dlclose(handle_);
        }
        file_ = std::move(other.file_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

DeviceLibrary::~DeviceLibrary() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
    }
}

void* DeviceLibrary::routine(std::string_view name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    // dlsym needs a terminated string, which a string_view does not promise.
    const std::string exact(name);
    if (void* p = ::dlsym(handle_, exact.c_str())) {
        return p;
    }
    // A library may export the routine under its plain name, so that is tried second. The address
    // holds only while the library stays loaded.
    if (const auto plain = undecoratedName(name)) {
        return ::dlsym(handle_, plain->c_str());
    }
    return nullptr;
}

} // namespace tav::remote
