// The system's message for a Windows error number, from the platform's message table
// (without a trailing line end), in English and German.
#pragma once

#include "shellext/texts.h"

#include <QString>

#include <cstdint>

namespace tav::shellext {

// The message for `code`; for a number outside the table a text that names the number.
QString systemMessage(std::uint32_t code, Language language);

} // namespace tav::shellext
