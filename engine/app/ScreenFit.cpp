/*
 * Fits the design area to an output and maps output pixels back, flipping y between the two.
 */
#include "engine/app/ScreenFit.h"

#include <algorithm>

namespace eng {

ScreenFit ScreenFit::compute(Size design, float outputWidth, float outputHeight, FitMode mode) {
    ScreenFit f;
    // The default scales of 1 keep toDesign from dividing by zero.
    if (design.width <= 0 || design.height <= 0 || outputWidth <= 0 || outputHeight <= 0) return f;
    f.scaleX = outputWidth / design.width;
    f.scaleY = outputHeight / design.height;
    // For 800 × 480 on 1600 × 1200, factors 2 and 2.5 become 2, leaving bars of 120 above and
    // below.
    if (mode == FitMode::Letterbox) f.scaleX = f.scaleY = std::min(f.scaleX, f.scaleY);
    f.width = design.width * f.scaleX;
    f.height = design.height * f.scaleY;
    f.left = (outputWidth - f.width) / 2;
    f.top = (outputHeight - f.height) / 2;
    return f;
}

Vec2 ScreenFit::toDesign(float x, float y) const {
    return {(x - left) / scaleX, (top + height - y) / scaleY};
}

}  // namespace eng
