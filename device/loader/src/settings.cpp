/*
 * Reads and writes one value in the device's registry file, loading the file anew on each call, so
 * nothing is cached between calls.
 */
#include "settings.h"

#include "platform/lasterror.h"
#include "remote/deviceregistry.h"
#include "remote/ondevice.h"

namespace tav::loader {

bool LoaderSettings::closeAtEnd() const {
    const auto registry = remote::loadRegistry(remote::deviceRegistryFile(device_));
    const remote::RegValue* value =
        registry ? registry->value(remote::RegRoot::CurrentUser, kSettingsKey, kCloseAtEndValue)
                 : nullptr;
    // The type is checked before the number is used; a value of another type counts as missing.
    if (value == nullptr || value->type != remote::REG_DWORD) {
        return true;
    }
    return value->dword != 0;
}

bool LoaderSettings::setCloseAtEnd(bool close) const {
    const auto file = remote::deviceRegistryFile(device_);
    std::uint32_t error = 0;
    auto registry = remote::loadRegistry(file, &error);
    if (!registry && error == win::ERROR_FILE_NOT_FOUND) {
        // A device without registry file gets one holding just this value.
        registry = remote::DeviceRegistry::parse("");
    }
    // The key must exist before its value is set, and nothing is saved unless both succeed. Load
    // errors other than a missing file end here too, leaving that file untouched.
    if (!registry || !registry->createKey(remote::RegRoot::CurrentUser, kSettingsKey) ||
        !registry->setValue(remote::RegRoot::CurrentUser, kSettingsKey,
                            {kCloseAtEndValue, remote::REG_DWORD, "", close ? 1u : 0u})) {
        return false;
    }
    return remote::saveRegistry(file, *registry);
}

} // namespace tav::loader
