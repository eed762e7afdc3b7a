#pragma once
#include <cstdio>
#include <cstdlib>

#include "rules/RunRules.h"

/// The hero's motion of one step, as the hero makes it and as the level checker and the
/// autopilot's planner imagine it. Units as in RunRules.
namespace HeroMotion {

/// A rising or falling step: gravity comes off the vertical speed, then the hero moves by it.
inline void fallStep(float& y, float& speed, float gravity) {
    speed -= gravity;
    y += speed;
}

/// The vertical speed a flight step starts from.
inline float flightSpeed(bool wallAhead) { return wallAhead ? RunRules::kFlyBlockedSpeed : RunRules::kFlySpeed; }

/// A flight step: from the flight speed, under gravity, unless the hero is above `ceiling`
/// (then it hangs where it is).
inline void flightStep(float& y, float& speed, float gravity, float ceiling, bool wallAhead) {
    speed = flightSpeed(wallAhead);
    if (y > ceiling) return;
    fallStep(y, speed, gravity);
}

/// The highest centre a flight climbs to: the screen's top less half the hero's height.
inline float flightCeiling(float screenHeight, float heroHeight) { return screenHeight - heroHeight / 2; }

/// The horizontal speed the run gives the hero for the next step: the drift while it is left
/// of the screen's middle, else just what gravity takes off again.
inline float runDriftSpeed(bool leftOfMiddle, float gravity) { return leftOfMiddle ? RunRules::kDriftSpeed : gravity; }

/// What the hero moves right in one step from the run's drift speed.
inline float driftStep(bool leftOfMiddle, float gravity) { return runDriftSpeed(leftOfMiddle, gravity) - gravity; }

/// Stamina as the HUD keeps it: written with two decimals on its label and read back.
inline double staminaKept(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return std::strtod(text, nullptr);
}

/// Stamina after one step of flight, after a fly press, after one running step with the
/// role's stamina attribute `bonus` (percent); each as the HUD keeps it.
inline double staminaAfterFlight(double v) {
    return staminaKept(v >= RunRules::kFlyDrain ? v - RunRules::kFlyDrain : 0.0);
}
inline double staminaAfterPress(double v) { return staminaKept(v < RunRules::kFlyCost ? 0.0 : v - RunRules::kFlyCost); }
inline double staminaAfterRun(double v, int bonus) {
    v += static_cast<float>(bonus) / 100 * RunRules::kRegainBase + RunRules::kRegainBase;
    return staminaKept(v >= RunRules::kStaminaMax ? RunRules::kStaminaMax : v);
}

}  // namespace HeroMotion
