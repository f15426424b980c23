// A simulated Windows CE device: a folder that stands for the device connected over the remote
// API (remote/rapi.h), and that the programs started on it (the platform probe, the loader)
// see as their device. Its layout:
//
//   <device>/              $TAVORA_CE_DEVICE when set and not empty, else
//                          $XDG_DATA_HOME/Tavora/Devices/CE/
//     device.ini           the descriptor (INI text, hpx/descriptor.h):
//                            [Device]    Connected=1          0: the connection never comes up
//                                        CEMajorVersion=5     CE major version
//                                        ProcessorArchitecture=0   0 x86, 5 ARM
//                                        ConnectDelayMs=0     time the connection takes (<= 10000)
//                            [Libraries] BsCheckPlatform=<n>  what BSSYS.DLL's test answers
//                                        LmCheckPlatform=<n>  what LMSYS.DLL's test answers
//     registry.reg         the device's registry (remote/deviceregistry.h)
//     Files/               the device's root folder "\"; device paths name files in it only
//     Windows/             the device's libraries: BSSYS.DLL and LMSYS.DLL (stand-ins that
//                          answer from the descriptor) and ORVHPX.DLL (a copy of libOrvHpx.so)
//     Controller/          the keyboard controller ORVHPX.DLL drives (hpx/orvhpx.h)
//
// The build lays out the three libraries in <build>/bin/CEDevice/Windows/; a device is set up by
// copying them into its Windows/ folder and writing its descriptor and registry file.
//
// The device counts as present (ActiveSync "installed") only when the folder and its descriptor
// belong to the user and are not writable by group or others: the folder decides which programs
// and libraries run, so nobody else may put them there.
#pragma once

#include "hpx/descriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tav::remote {

inline constexpr const char* kCeDeviceVariable = "TAVORA_CE_DEVICE";
inline constexpr const char* kDescriptorFile = "device.ini";
inline constexpr const char* kRegistryFile = "registry.reg";
inline constexpr const char* kFilesFolder = "Files";
inline constexpr const char* kWindowsFolder = "Windows";
inline constexpr const char* kControllerFolder = "Controller";

// The device folder (without trailing '/'), from the environment on every call.
std::filesystem::path ceDeviceFolder();

// True when `path` (a folder or file; links followed) belongs to the user and has no write bit
// for group or others; otherwise false with the reason in `why`.
bool isPrivateToUser(const std::filesystem::path& path, std::string* why = nullptr);

// The descriptor of the device in `folder`, when folder and descriptor are private to the user
// and it parses; nullopt with the reason in `why` otherwise.
std::optional<hpx::Descriptor> readCeDescriptor(const std::filesystem::path& folder,
                                                std::string* why = nullptr);

} // namespace tav::remote
