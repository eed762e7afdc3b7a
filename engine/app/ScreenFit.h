#pragma once
#include "engine/base/Geometry.h"

namespace eng {

/// How the design area is fitted to a screen that is not its shape.
enum class FitMode {
    Exact,      // stretched to fill: each axis scaled on its own (the game's own rule)
    Letterbox,  // scaled by the smaller factor, centred between black bars
};

/// Where the design area lands on an output of w × h pixels (origin top-left, y down).
struct ScreenFit {
    float scaleX = 1, scaleY = 1;    // output pixels per design unit
    float left = 0, top = 0;         // the picture's top-left corner on the output
    float width = 0, height = 0;     // the picture's size on the output

    static ScreenFit compute(Size design, float outputWidth, float outputHeight, FitMode mode);
    /// The design point (origin bottom-left) under output pixel (x, y); outside the design
    /// area when the pixel is in a bar.
    Vec2 toDesign(float x, float y) const;
};

}  // namespace eng
