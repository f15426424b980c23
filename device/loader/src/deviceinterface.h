// The device's interface library (ORVHPX.DLL of the device the loader runs on) and the six
// routines the loader imports from it by ordinal. The library is loaded from the device's own
// Windows/ folder only (remote/ondevice.h); each ordinal is mapped to its routine's name.
#pragma once

#include "hpx/orvhpx.h"
#include "remote/ondevice.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tav::loader {

// The imported routines. A test may fill them with routines of its own.
struct HpxRoutines {
    std::int32_t (*ReadDeviceType)(std::int32_t* deviceType) = nullptr;
    std::int32_t (*RestartSystem)() = nullptr;
    std::int32_t (*DownloadToDevice)(const char16_t* path, HpxProgressCallback callback,
                                     intptr_t context) = nullptr;
    std::int32_t (*UploadFromDevice)(const char16_t* path, HpxProgressCallback callback,
                                     intptr_t context) = nullptr;
    std::int32_t (*ReadVersionText)(std::int32_t item, char16_t* buffer,
                                    std::int32_t size) = nullptr;
    std::int32_t (*ReadInfoText)(std::int32_t item, char16_t* buffer, std::int32_t size) = nullptr;
};

// The loaded library with its routines; the routines are valid while the object lives.
class DeviceInterface {
public:
    // Loads ORVHPX.DLL of `device` and binds all six routines; nullopt with a message that names
    // the library or the missing routine in `why` when that fails (the program then does not
    // start).
    static std::optional<DeviceInterface> bind(const std::filesystem::path& device,
                                               QString* why = nullptr);

    const HpxRoutines& routines() const noexcept { return routines_; }

private:
    DeviceInterface(remote::DeviceLibrary library, const HpxRoutines& routines)
        : library_(std::move(library)), routines_(routines) {}
    remote::DeviceLibrary library_;
    HpxRoutines routines_;
};

} // namespace tav::loader
