#pragma once

/// The device vibrates at the run's hits (short) and at a death (longer), where it can and while
/// the player leaves vibration on (`runner.vibration`).
namespace Vibration {

inline constexpr float kHitSeconds = 0.04f;
inline constexpr float kDeathSeconds = 0.2f;

/// Follows the run's hit and death events for the rest of the process; a second call changes nothing.
void install();

}  // namespace Vibration
