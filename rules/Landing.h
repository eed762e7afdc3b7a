#pragma once

/// How a body meets one floor cell in a terrain pass, as the run, the level checker and the
/// autopilot's planner judge it, and where a landing rests it. Units as in RunRules; y grows
/// upwards; a body's bottom is its centre less half its height.
namespace Landing {

enum class Footing {
    Beside,  // the cell is not under the body
    Above,   // the body's bottom is more than the landing window above the cell's top
    Caught,  // the bottom lies between the cell's bottom and the window above its top: it lands
    Below,   // the bottom is under the cell's bottom
};

/// The cell spans [left, right] x [cellBottom, top]. The body is under test from its centre x
/// back over `halfWidth` (its trailing half), and its bottom is at `bottom`.
inline Footing footing(float left, float right, float cellBottom, float top, float x, float halfWidth, float bottom,
                       float window) {
    if (!(right > x - halfWidth && left < x)) return Footing::Beside;
    if (bottom - window > top) return Footing::Above;
    if (bottom >= cellBottom) return Footing::Caught;
    return Footing::Below;
}

/// The centre height at which a body `height` tall rests on `top`: its bottom on the top, so
/// it neither hovers in the landing window nor stands sunk into the cell.
inline float restingY(float top, float height) { return top + height / 2; }

}  // namespace Landing
