/*
 * Locates the folder that stands for a CE device and reads its descriptor, but only after checking
 * who could have changed it. The folder path goes to readCeDescriptor, which runs the ownership
 * check on the folder and then on the descriptor before loading anything.
 */
#include "remote/cedevice.h"

#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace tav::remote {

fs::path ceDeviceFolder() {
    const char* env = std::getenv(kCeDeviceVariable);
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0') {
        return fs::path(env).lexically_normal();
    }
    return fs::path(folders::userAppDataFolder()) / "Devices" / "CE";
}

bool isPrivateToUser(const fs::path& path, std::string* why) {
    struct stat st {};
    // stat follows links, so owner and mode are those of the link's target.
    if (::stat(path.c_str(), &st) != 0) {
        if (why != nullptr) {
            *why = path.string() + ": does not exist";
        }
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (why != nullptr) {
            *why = path.string() + ": belongs to another user";
        }
        return false;
    }
    // Mode 0755 passes, 0775 does not; reading by others is allowed.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (why != nullptr) {
            *why = path.string() + ": writable by group or others";
        }
        return false;
    }
    return true;
}

std::optional<hpx::Descriptor> readCeDescriptor(const fs::path& folder, std::string* why) {
    if (!isPrivateToUser(folder, why) || !isPrivateToUser(folder / kDescriptorFile, why)) {
        return std::nullopt;
    }
    return hpx::Descriptor::load(folder / kDescriptorFile, nullptr, why);
}

} // namespace tav::remote
