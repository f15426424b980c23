// Twips of the panel view's model turned into the pixels of its widgets: the one place where
// that conversion happens, with the key element's twips per pixel, rounded halves to even.
#pragma once

#include "element/elementgeometry.h"
#include "element/helpscale.h"

namespace tav::panelview::detail {

inline int PixelsX(double twips) {
    return element::RoundHalfEven(twips / element::TwipsPerPixelX());
}

inline int PixelsY(double twips) {
    return element::RoundHalfEven(twips / element::TwipsPerPixelY());
}

} // namespace tav::panelview::detail
