// The suite's "ANSI code page": Windows-1252, byte-exact and reversible. The five bytes that
// Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same number, so every byte string survives a round trip through Unicode unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tav::cp1252 {

// The Unicode character of one byte.
char16_t toUnicode(std::uint8_t byte) noexcept;

// The byte of one Unicode character; nullopt when Windows-1252 has no byte for it.
std::optional<std::uint8_t> fromUnicode(char32_t ch) noexcept;

// Bytes to UTF-16; never fails.
std::u16string decode(std::string_view bytes);

// UTF-16 to bytes. Characters without a byte (and unpaired surrogates) become `replacement`,
// as the Windows conversion does with its default character; `lossless` (when given) tells
// whether that happened.
std::string encode(std::u16string_view text, bool* lossless = nullptr, char replacement = '?');

// Bytes to UTF-8 and back, for code that keeps text as UTF-8.
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8, bool* lossless = nullptr, char replacement = '?');

} // namespace tav::cp1252
