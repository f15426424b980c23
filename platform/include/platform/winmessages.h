// The system's message texts for Windows error numbers, as the original platform's message
// table gives them (no inserts, without a trailing line end), in English and German, for the
// numbers the suite's stand-ins and programs raise.
#pragma once

#include <cstdint>

namespace tav::win {

enum class MessageLanguage { English, German };

// The message for `code` (UTF-8); nullptr when the table has none for it.
const char* systemMessageText(std::uint32_t code,
                              MessageLanguage language = MessageLanguage::English) noexcept;

} // namespace tav::win
