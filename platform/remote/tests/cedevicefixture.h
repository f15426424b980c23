// Test support: lays out a simulated CE device (remote/cedevice.h) in a folder, with the
// device's stand-in libraries from the build.
#pragma once

#include "remote/cedevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace cetest {

namespace fs = std::filesystem;

struct CeDeviceSpec {
    bool connected = true;
    int ceMajorVersion = 5;
    int processorArchitecture = 0; // 5 ARM
    int connectDelayMs = 0;
    int bsCheckPlatform = 0; // what BSSYS.DLL's test answers
    int lmCheckPlatform = 0; // what LMSYS.DLL's test answers
    bool bssys = true;       // which libraries the device has
    bool lmsys = true;
    bool orvhpx = true;
    std::optional<int> controllerType; // the device type ORVHPX.DLL reports; nullopt: none
    std::string registry = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\HDProfile]\r\n"
                           "\"Folder\"=\"Hard Disk\"\r\n";
};

// A scratch folder of the running test under the test program's home, emptied first.
inline fs::path scratchFolder(std::string_view area) {
    const char* home = std::getenv("TAV_TEST_HOME");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::path(home != nullptr ? home : "/tmp") / std::string(area) /
                      info->test_suite_name() / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void writeText(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string descriptorText(const CeDeviceSpec& spec) {
    return "[Device]\nConnected=" + std::to_string(spec.connected ? 1 : 0) +
           "\nCEMajorVersion=" + std::to_string(spec.ceMajorVersion) +
           "\nProcessorArchitecture=" + std::to_string(spec.processorArchitecture) +
           "\nConnectDelayMs=" + std::to_string(spec.connectDelayMs) +
           "\n[Libraries]\nBsCheckPlatform=" + std::to_string(spec.bsCheckPlatform) +
           "\nLmCheckPlatform=" + std::to_string(spec.lmCheckPlatform) + "\n";
}

// Creates (or replaces) the device in `folder`, private to the user.
inline void makeCeDevice(const fs::path& folder, const CeDeviceSpec& spec = {}) {
    fs::remove_all(folder);
    fs::create_directories(folder / tav::remote::kFilesFolder);
    fs::create_directories(folder / tav::remote::kWindowsFolder);
    fs::create_directories(folder / tav::remote::kControllerFolder);
    writeText(folder / tav::remote::kDescriptorFile, descriptorText(spec));
    writeText(folder / tav::remote::kRegistryFile, spec.registry);
    const fs::path image = fs::path(TAV_CE_DEVICE_IMAGE) / "Windows";
    const std::pair<bool, const char*> libraries[] = {
        {spec.bssys, "BSSYS.DLL"}, {spec.lmsys, "LMSYS.DLL"}, {spec.orvhpx, "ORVHPX.DLL"}};
    for (const auto& [wanted, name] : libraries) {
        if (wanted) {
            fs::copy_file(image / name, folder / tav::remote::kWindowsFolder / name);
        }
    }
    if (spec.controllerType) {
        writeText(folder / tav::remote::kControllerFolder / "device.ini",
                  "[Device]\nType=" + std::to_string(*spec.controllerType) + "\n");
    }
    // Private to the user, whatever the umask of the test run.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        ::chmod(entry.path().c_str(), entry.is_directory() ? 0700 : 0600);
    }
    ::chmod(folder.c_str(), 0700);
}

} // namespace cetest
