#pragma once
#include <optional>
#include <string>

#include "engine/app/ScreenFit.h"

namespace eng {
class SettingsStore;
}

/// What the player sets on the options screen, kept under our own keys beside the profile's
/// (none of the game's saved keys has a dot) and applied at once. Command-line switches win for
/// their session without changing what is kept.
namespace PlayerOptions {

inline constexpr const char* kMusicVolume = "runner.musicVolume";      // percent, 0..100
inline constexpr const char* kEffectsVolume = "runner.effectsVolume";  // percent, 0..100
inline constexpr const char* kVibration = "runner.vibration";          // the browser reads it too
inline constexpr const char* kReducedMotion = "runner.reducedMotion";  // no shake, no flashes
inline constexpr const char* kFullscreen = "runner.fullscreen";
inline constexpr const char* kFit = "runner.fit";                      // "exact" or "letterbox"
inline constexpr const char* kKeyBindings = "runner.keys";             // eng::KeyBindings::save

inline constexpr int kFullVolume = 100;

/// The word kept for a fit, and the fit of a word (nullopt for any other word).
const char* fitName(eng::FitMode mode);
std::optional<eng::FitMode> fitNamed(const std::string& word);

/// Applies what is kept to the audio service and the key bindings, and keeps the whole screen
/// the player switches with the window's keys. Called once the profile folder is known and the
/// window's controls are in place, when the application has launched.
void install();

int musicVolume(const eng::SettingsStore& store);
int effectsVolume(const eng::SettingsStore& store);
bool vibration(const eng::SettingsStore& store);
bool reducedMotion(const eng::SettingsStore& store);
/// Whether the window should start on the whole screen.
bool fullscreen(const eng::SettingsStore& store);

/// The level heard from now on without keeping it (a slider while it is dragged); 0..100.
void hearMusicVolume(int percent);
void hearEffectsVolume(int percent);

/// Each setter applies the value at once, keeps it and flushes; false when the flush failed.
/// Volumes are clamped to 0..100.
bool setMusicVolume(eng::SettingsStore& store, int percent);
bool setEffectsVolume(eng::SettingsStore& store, int percent);
bool setVibration(eng::SettingsStore& store, bool on);
bool setReducedMotion(eng::SettingsStore& store, bool on);
bool setFullscreen(eng::SettingsStore& store, bool on);
bool setFit(eng::SettingsStore& store, eng::FitMode mode);
/// Keeps the key bindings as they stand now.
bool saveKeyBindings(eng::SettingsStore& store);

/// The process-wide store's reduced-motion switch, for the places that shake or flash.
bool reducedMotionNow();

}  // namespace PlayerOptions
