// Window-order helpers for the suite's own top-level windows. A null widget is ignored.
#pragma once

#include <cstdint>

class QWidget;

namespace tav::common {

class Forms {
public:
    // Leaves the window as it is (the original only sent it the null message).
    void HideWindow(QWidget* lngWindowHandle) const;

    // Raises the window to the top of the window order without moving, sizing or pinning it;
    // returns 0.
    std::int32_t Form_OnTop(QWidget* lngWindowHandle) const;

    // Keeps the window above the others from now on, without moving or sizing it; returns 0.
    std::int32_t Form_OnTopMost(QWidget* lngWindowHandle) const;

    // The height of a window caption in pixels, as the current style draws it.
    std::int32_t HeightOfCaption() const;
};

} // namespace tav::common
