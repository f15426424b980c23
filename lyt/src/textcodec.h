// Text and path conversions at the library's edge: ANSI (Windows-1252) and UTF-16 in, UTF-8 file
// names out. Results are Windows error numbers, 0 on success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tav::lyt {

// An ANSI form converts its path into a wide buffer of this many units, the zero included.
inline constexpr std::size_t kAnsiPathUnits = 260;

// The zero-terminated wide text at `text` (not null).
std::u16string_view wideView(const char16_t* text) noexcept;

// An ANSI path as the wide form sees it; 122 when it does not fit the wide buffer, 87 for null.
std::uint32_t widePathFromAnsi(const char* path, std::u16string& wide);

// A wide path as a file-system path; 87 for null, 1113 for an unpaired surrogate (which no
// file name on this system can hold).
std::uint32_t fsPathFromWide(const char16_t* path, std::filesystem::path& out);

} // namespace tav::lyt
