// The platform probe: runs on a (simulated) CE device, finds out which kind of panel it is from
// the device's libraries and leaves the number in the device's registry, HKEY_LOCAL_MACHINE
// \SOFTWARE, value Platform (REG_DWORD, 0 to 13; 0: no test recognised the device).
#pragma once

#include <cstdint>
#include <filesystem>

namespace tav::probe {

inline constexpr int kExitWritten = 0;
inline constexpr int kExitNoKey = 31;

// The platform number of a device type reported by the device interface; 0 for a type the
// table does not know.
std::int32_t platformOfDeviceType(std::int32_t deviceType);

// The three tests in order (operator panel library, hand-held panel library, device interface),
// a later one that applies overriding an earlier one; a missing library or routine is skipped.
std::int32_t detectPlatform(const std::filesystem::path& device);

// The whole run: detect, open the key (31 when it cannot be opened for writing: missing or
// damaged registry, missing key, read-only file), write the value (its own result ignored), 0.
int runProbe(const std::filesystem::path& device);

} // namespace tav::probe
