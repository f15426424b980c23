/*
 * Computes where an element's frame and its X and OK marker lines lie, in twips, from its size in
 * pixels. LayoutWidth fills the horizontal half of the geometry and LayoutHeight the vertical
 * half, both through the same helper, so a complete result needs both calls. They share no state
 * and may run in either order.
 */
#include "element/elementgeometry.h"

#include <cmath>
#include <limits>

namespace tav::element {

namespace {

// The smallest frame size drawn, in twips: a frame that would be thinner stays visible.
constexpr std::int32_t kMinimumFrameSize = 5;

struct Direction {
    std::int32_t size = 0;
    std::int32_t frameStart = 0;
    std::int32_t frameSize = 0;
    float markerStart = 0; // the X marker's near end
    float markerEnd = 0;   // its far end
};

// 100 pixels at 15 twips, zoom 100, focus width 2 and font scale 1 give size 1500, frame start 30
// and frame size 1470. An XElementSize of 2 then puts the marker from 230 to 1300.
Direction layout(std::int32_t pixels, const LayoutInput& in) {
    const double zoom = in.ZoomFactor;
    const double unscaled = static_cast<double>(pixels) * in.TwipsPerPixel / 100.0 * zoom;
    const double inset = static_cast<double>(in.FocusWidth) * in.TwipsPerPixel;
    Direction d;
    d.size = RoundHalfEven(unscaled * in.DPIFontScaleFactor);
    d.frameStart = RoundHalfEven(inset);
    const std::int32_t frame = RoundHalfEven((unscaled - inset) * in.DPIFontScaleFactor);
    d.frameSize = frame < 1 ? kMinimumFrameSize : frame;
    const double markerInset = zoom * static_cast<double>(in.XElementSize);
    d.markerStart = static_cast<float>(d.frameStart + markerInset);
    d.markerEnd = static_cast<float>(static_cast<double>(d.frameStart) + d.frameSize - markerInset);
    return d;
}

} // namespace

std::int32_t RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    double whole = std::floor(value);
    const double fraction = value - whole;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    // Clamped first, because converting an out-of-range double to an integer is undefined.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole < lowest ? lowest : whole > highest ? highest : whole);
}

void LayoutWidth(ElementGeometry& g, std::int32_t w, const LayoutInput& input) {
    // The geometry keeps its previous values here.
    if (w == 0 || input.ZoomFactor == 0) {
        return;
    }
    const Direction d = layout(w, input);
    g.Width = d.size;
    g.FrameLeft = d.frameStart;
    g.FrameWidth = d.frameSize;
    g.linX1.X1 = d.markerStart;
    g.linX1.X2 = d.markerEnd;
    // Runs opposite to linX1 horizontally but alike vertically, so the two lines cross.
    g.linX2.X1 = d.markerEnd;
    g.linX2.X2 = d.markerStart;
    const double width = d.size;
    g.linOK1.X1 = static_cast<float>(width / 3);
    g.linOK1.X2 = static_cast<float>(width / 2);
    g.linOK2.X1 = static_cast<float>(width / 2);
    g.linOK2.X2 = static_cast<float>(width / 4 * 3);
}

void LayoutHeight(ElementGeometry& g, std::int32_t h, const LayoutInput& input) {
    if (h == 0 || input.ZoomFactor == 0) {
        return;
    }
    const Direction d = layout(h, input);
    g.Height = d.size;
    g.FrameTop = d.frameStart;
    g.FrameHeight = d.frameSize;
    g.linX1.Y1 = d.markerStart;
    g.linX1.Y2 = d.markerEnd;
    g.linX2.Y1 = d.markerStart;
    g.linX2.Y2 = d.markerEnd;
    const double height = d.size;
    // With width 600 and height 400 the lines run (200,200) to (300,300) to (450,100), a check
    // mark.
    g.linOK1.Y1 = static_cast<float>(height / 2);
    g.linOK1.Y2 = static_cast<float>(height / 4 * 3);
    g.linOK2.Y1 = static_cast<float>(height / 4 * 3);
    g.linOK2.Y2 = static_cast<float>(height / 4);
}

} // namespace tav::element
