#pragma once

/// The run's tuning, each number once, read by the game, the level checker and the autopilot.
///
/// Units: lengths in design units (the 800 × 480 screen); a "step" is one frame of 1/60 s, in
/// which the hero's, the chaser's and the run's per-frame work each run once. Vertical speeds are
/// positive upwards. World speeds are in units per second, as `GameGlobal::getSpeed` returns them.
namespace RunRules {

// The screen the rules are laid out on.
inline constexpr float kScreenWidth = 800;   // units
inline constexpr float kScreenHeight = 480;  // units
inline constexpr float kStepSeconds = 1.0f / 60.0f;
inline constexpr int kStepsPerSecond = 60;

/// Whole steps in `seconds` (rounded to the nearest).
constexpr int stepsIn(float seconds) { return int(seconds * float(kStepsPerSecond) + 0.5f); }

// The hero's body: nominal sizes at scale 1, the size the run's collision tests pass.
inline constexpr float kHeroSize = 85;        // units
inline constexpr float kHeroTopSize = 85.5f;  // units, for the ceiling test
inline constexpr float kHeroFrontShare = 0.6f;  // the wall-test box reaches this share of the width ahead

// The hero's vertical motion, units per step.
inline constexpr float kGravity = 1.1f;          // taken off the vertical speed every step
inline constexpr float kJumpSpeed = 20.0f;       // set on entering the first or the second jump
inline constexpr float kFallEntrySpeed = -4.0f;  // set on entering a fall
inline constexpr float kFlySpeed = 6.5f;         // each flight step starts from this, before gravity
inline constexpr float kFlyBlockedSpeed = 10.0f; // the same with a wall in front
inline constexpr float kStompBounce = 20.0f;     // after stomping a stone or a flower
inline constexpr float kMushroomBounce = 25.0f;  // after a mushroom
inline constexpr float kHeadButtSpeed = -4.0f;   // after breaking a stone from below

// Where a run puts the hero, and the chaser with it, before its first step: it falls from there.
inline constexpr float kRunStartX = kScreenWidth / 5;   // units from the level's left end
inline constexpr float kRunStartY = kScreenHeight / 2;  // units

// The hero's horizontal motion.
inline constexpr float kDriftSpeed = 2.5f;       // units per step the run gives a hero left of the middle, before gravity
inline constexpr float kSlowDrift = -2.0f;       // units per step while a frog slows the hero
inline constexpr float kMushroomBoost = 500.0f;  // units per second added to the world until the next landing

// Landing.
inline constexpr float kLandingWindow = 20;        // units: a hero this far above a top still lands
inline constexpr float kChaserLandingWindow = 25;  // units: the same for the chaser
inline constexpr float kStoneStrip = 30;           // units: the breakable bottom strip of a stone

// Stamina, in points of the HUD's bar.
inline constexpr float kStaminaMax = 100;
inline constexpr double kFlyMinimum = 5;     // needed to start flying
inline constexpr double kFlyCost = 2;        // spent by a fly press
inline constexpr double kFlyDrain = 0.256;   // per step of flight
inline constexpr float kRegainBase = 0.08f;  // per running step, before the role's stamina bonus

// Birds: one wakes inside a band left of the screen's right edge, hovers there (moving with
// the screen), then flies left across the screen.
inline constexpr float kBirdWakeBand = 200;       // units left of the right edge
inline constexpr float kBirdHoverSeconds = 1.5f;
inline constexpr float kBirdFlightSeconds = 4.0f;
inline constexpr float kBirdFlightScreens = 2.0f; // flight length in screen widths

// The chaser.
inline constexpr float kChaserSize = 85;          // units at scale 1
inline constexpr float kChaserGravity = 0.8f;     // units per step, taken off its vertical speed
inline constexpr float kChaserRunSpeed = 10.0f;   // units per step, set when it starts running
inline constexpr float kChaserJumpSpeed = 15.0f;  // units per step, on entering a jump
inline constexpr float kChaserFlySpeed = 20.0f;   // units per step, on entering a high jump
inline constexpr float kChaserFallSpeed = 5.0f;   // units per step, on entering a fall
inline constexpr float kChaserBottomLimit = -50.0f;  // units: below this the chaser is put back at the left
inline constexpr float kChaserFallDelay = 1.0f;      // seconds from a high jump's mark to its fall

// The world's speed ramp during a run.
inline constexpr float kSpeedRampInterval = 20;  // seconds between steps
inline constexpr float kSpeedRampStep = 5.0f;    // units per second added to the map speed each time

}  // namespace RunRules
