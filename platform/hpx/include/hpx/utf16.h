// UTF-16 (the wide texts of the device interfaces) to UTF-8 (file names, descriptor texts) and
// back. Both fail on text that is not well formed instead of guessing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav::hpx {

// nullopt for an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// nullopt for bytes that are not UTF-8 (overlong forms and encoded surrogates included).
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

// The text of a NUL-terminated wide string; nullopt for a null pointer. At most `maxChars`
// characters are read; a longer text gives nullopt too.
std::optional<std::u16string> wideText(const char16_t* text, std::size_t maxChars = 32767);

} // namespace tav::hpx
