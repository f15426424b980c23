// Where a key element draws its parts, in twips of its own coordinates: the control's size, the
// focus frame (shared by the rectangle and the oval), the two diagonals of the X marker and the
// two strokes of the defined mark (a tick). Sizes arrive in pixels at 100 % zoom. Whole twips
// are rounded to the nearest integer, halves to even; line ends are single precision and not
// rounded.
#pragma once

#include <cstdint>

namespace tav::element {

struct LineTwips {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const LineTwips&) const = default;
};

struct ElementGeometry {
    std::int32_t Width = 0;  // the control's width
    std::int32_t Height = 0; // the control's height
    std::int32_t FrameLeft = 0;
    std::int32_t FrameTop = 0;
    std::int32_t FrameWidth = 0;
    std::int32_t FrameHeight = 0;
    LineTwips linX1; // top left to bottom right
    LineTwips linX2; // top right to bottom left
    LineTwips linOK1;
    LineTwips linOK2;

    bool operator==(const ElementGeometry&) const = default;
};

// What the layout of one direction reads.
struct LayoutInput {
    double TwipsPerPixel = 15;
    std::int32_t ZoomFactor = 100;   // Z, percent
    double DPIFontScaleFactor = 1.0; // D
    std::int32_t FocusWidth = 0;     // F, pixels
    std::int32_t XElementSize = 1;   // S
};

// Round to the nearest integer, halves to even.
std::int32_t RoundHalfEven(double value);

// Lays out the width for a size of `w` pixels: the control's width, the frame's left edge and
// width, the x ends of all four lines. Changes nothing when w or the zoom is 0.
void LayoutWidth(ElementGeometry& geometry, std::int32_t w, const LayoutInput& input);

// The same in y for a height of `h` pixels.
void LayoutHeight(ElementGeometry& geometry, std::int32_t h, const LayoutInput& input);

} // namespace tav::element
