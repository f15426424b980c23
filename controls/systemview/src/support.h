// Small helpers the system view's source files share.
#pragma once

#include "model/settingsenums.h"

#include <cstdint>
#include <optional>

namespace tav::systemview::detail {

// Halves to even, as every conversion to whole twips in this control; 0 outside 32 bits.
std::int32_t RoundTwips(double value);

// A user parameter as a whole number (blanks around it allowed); nullopt when it is missing or
// not a number.
std::optional<std::int32_t> NumberParameter(model::enumZukParameters parameter);

} // namespace tav::systemview::detail
