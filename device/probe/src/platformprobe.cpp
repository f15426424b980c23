/*
 * Works out a panel's platform number by loading the libraries in the device's folder and calling
 * their check routines, then stores it in that device's registry file. runProbe detects first and
 * looks at the registry only afterwards; it writes once the file has loaded, holds the key and is
 * not read-only. Detection carries one running number that a later successful test replaces, with
 * platformOfDeviceType turning the device interface's answer into such a number.
 */
#include "platformprobe.h"

#include "platform/files.h"
#include "remote/deviceregistry.h"
#include "remote/ondevice.h"

#include <array>
#include <utility>

namespace tav::probe {

namespace {

// One library test: the library's CE file name, its routine, the platform a result of 1 gives.
struct SystemLibraryTest {
    const char* library;
    const char* routine;
    std::int32_t platform;
};

// The first routine is named as the operator panel library's C++ export is; the device
// library layer finds its plain-named stand-in.
constexpr std::array<SystemLibraryTest, 2> kSystemLibraryTests = {{
    {"BSSYS.DLL", "?BsCheckPlatform@@YAHXZ", 1},
    {"LMSYS.DLL", "LmCheckPlatform", 3},
}};

constexpr const char* kDeviceInterface = "ORVHPX.DLL";
constexpr const char* kDeviceTypeRoutine = "HpxGetDeviceType";
constexpr const char* kKey = "\\SOFTWARE";
constexpr const char* kValue = "Platform";

} // namespace

std::int32_t platformOfDeviceType(std::int32_t deviceType) {
    static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 12> table = {{
        {4, 2},
        {5, 4},
        {6, 6},
        {7, 5},
        {8, 7},
        {9, 8},
        {10, 9},
        {11, 8},
        {12, 11},
        {13, 13},
        {14, 12},
        {15, 10},
    }};
    // Types 9 and 11 both give 8, so a platform number cannot be turned back into a type.
    for (const auto& [type, platform] : table) {
        if (type == deviceType) {
            return platform;
        }
    }
    return 0;
}

std::int32_t detectPlatform(const std::filesystem::path& device) {
    std::int32_t platform = 0;
    for (const SystemLibraryTest& test : kSystemLibraryTests) {
        const auto library = remote::DeviceLibrary::load(device, test.library);
        if (!library) {
            continue;
        }
        using Check = std::int32_t (*)();
        if (auto check = reinterpret_cast<Check>(library->routine(test.routine))) {
            if (check() == 1) {
                platform = test.platform;
            }
        }
    }
    if (const auto library = remote::DeviceLibrary::load(device, kDeviceInterface)) {
        using GetDeviceType = std::int32_t (*)(std::int32_t*);
        if (auto get = reinterpret_cast<GetDeviceType>(library->routine(kDeviceTypeRoutine))) {
            std::int32_t type = 0;
            if (get(&type) == 1) {
                // A type outside the table gives 0, and that 0 also replaces an earlier find: 1
                // from BSSYS.DLL followed by type 3 ends as 0.
                platform = platformOfDeviceType(type);
            }
        }
    }
    return platform;
}

int runProbe(const std::filesystem::path& device) {
    const std::int32_t platform = detectPlatform(device);
    const auto file = remote::deviceRegistryFile(device);
    auto registry = remote::loadRegistry(file);
    // Checked before anything is set, so a run ending here leaves the file untouched. The order
    // matters: keyExists may only be called on a registry that has loaded.
    if (!registry || !registry->keyExists(remote::RegRoot::LocalMachine, kKey) ||
        files::isReadOnly(file)) {
        return kExitNoKey;
    }
    registry->setValue(remote::RegRoot::LocalMachine, kKey,
                       {kValue, remote::REG_DWORD, "", static_cast<std::uint32_t>(platform)});
    remote::saveRegistry(file, *registry);
    return kExitWritten;
}

} // namespace tav::probe
