// Paths of a simulated device's file system: "\Folder\Name" names <root>/Folder/Name. Parts are
// split at '\' and each must be a plain name (not empty, ".", "..", no '/' or NUL); existing
// parts are found by their exact name first, then without regard to case (the device's file
// system ignores case). The result never leaves the root: a symbolic link that leads out of it,
// or a last part that is a symbolic link at all, is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tav::hpx {

// The host path of a device path under `root` (which must exist); nullopt with a Windows error
// number in `winError`: 123 a malformed path (no leading '\', a bad part, not UTF-16), 3 a folder
// part that does not exist, 5 a path that leads out of the root. `path` may name the root itself
// ("\") only when `allowRoot` is set.
std::optional<std::filesystem::path> resolveDevicePath(const std::filesystem::path& root,
                                                       std::u16string_view path,
                                                       std::uint32_t* winError = nullptr,
                                                       bool allowRoot = false);

// True when `path` (after resolving its existing parts) lies inside `root` or is `root`.
bool staysInside(const std::filesystem::path& root, const std::filesystem::path& path);

} // namespace tav::hpx
