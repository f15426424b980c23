// Whole-file reads and the atomic replace every save of the suite goes through: the new content
// is written to a temporary file in the target's own folder, flushed and renamed over the target,
// so that on any failure the old file is left exactly as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tav::files {

// The whole content of a regular file; nullopt (with `ec` set) when it cannot be read or is not a
// regular file. Reads at most `maxBytes`; a longer file fails with EFBIG.
std::optional<std::string> readAll(const std::filesystem::path& file, std::error_code& ec,
                                   std::size_t maxBytes = std::size_t(256) << 20);

// Replaces (or creates) `target` with `content` atomically. An existing target keeps its
// permission bits; a new one gets 0666 less the umask. Returns false with `ec` set on failure,
// in which case the target is unchanged and no temporary file is left behind. A target that is
// read-only (see isReadOnly) is refused with EACCES.
bool atomicWrite(const std::filesystem::path& target, std::string_view content,
                 std::error_code& ec);

// True when the file exists and its mode has no write bit for anyone, or the file system refuses
// writing, so that behaviour is the same for root and other users.
bool isReadOnly(const std::filesystem::path& file);

} // namespace tav::files
