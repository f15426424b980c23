// Inside the element library: ends a running key capture without any of the switch-off's effects
// on the owner (for ResetEditingState).
#pragma once

namespace tav::element::detail {

void ResetDirectInput();

} // namespace tav::element::detail
