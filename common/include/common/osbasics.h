// The show commands of the operating-system helpers, with the numbers callers pass through the
// interface (the numbers of the Windows show commands; two members keep their "emum" spelling).
#pragma once

#include <cstdint>

namespace tav::common {

enum T_WindowStyle : std::int32_t {
    emumNormal = 1,    // show normally
    enumMaximized = 3, // show maximized
    emumShowOnly = 5,  // show in the current size and position
};

enum StartWindowState : std::int32_t {
    START_HIDDEN = 0,    // hide
    START_MINIMIZED = 2, // show minimized
    START_MAXIMIZED = 3, // show maximized
    START_NORMAL = 4,    // show without activating
};

} // namespace tav::common
