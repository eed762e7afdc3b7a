/*
 * Reads and writes the player's options in the settings store and passes those with an immediate
 * effect on to the audio service or the window. Reading goes through getters that supply a default
 * for a missing key. The setters that act on a service do so first, then store and flush, so a
 * false result means the change is in force but may not outlast the session.
 */
#include "app/PlayerOptions.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyBindings.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"

namespace PlayerOptions {
namespace {
// A missing key counts as full volume and a stored number out of range is pulled in: 250 reads as
// 100, -5 as 0.
int keptPercent(const eng::SettingsStore& store, const char* key) {
    return std::clamp(store.getIntegerForKey(key, kFullVolume), 0, kFullVolume);
}
// The cast comes before the division; in whole numbers 50 / 100 would be 0 and every level below
// full would be silent.
float level(int percent) { return static_cast<float>(percent) / kFullVolume; }

bool keep(eng::SettingsStore& store, const char* key, bool on) {
    store.setBoolForKey(key, on);
    return store.flush();
}
}  // namespace

const char* fitName(eng::FitMode mode) { return mode == eng::FitMode::Letterbox ? "letterbox" : "exact"; }

// Compares with fitName() itself, so the two directions cannot drift apart. The match is exact,
// capitals included. A new mode needs its own word in fitName() and a place in this list.
std::optional<eng::FitMode> fitNamed(const std::string& word) {
    for (eng::FitMode mode : {eng::FitMode::Exact, eng::FitMode::Letterbox})
        if (word == fitName(mode)) return mode;
    return std::nullopt;
}

// Leaves the window's fullscreen state and fit alone: it only registers the callback that records
// later switches. That callback stores the value without calling setFullscreen(), as the window
// has already changed.
void install() {
    const eng::SettingsStore& store = eng::SettingsStore::getInstance();
    hearMusicVolume(musicVolume(store));
    hearEffectsVolume(effectsVolume(store));
    eng::KeyBindings::getInstance().load(store.getStringForKey(kKeyBindings));
    // F11 and Alt+Enter choose as the options row does.
    eng::Platform::windowControls().setOnPlayerSwitchedFullscreen(
        [](bool on) { keep(eng::SettingsStore::getInstance(), kFullscreen, on); });
}

int musicVolume(const eng::SettingsStore& store) { return keptPercent(store, kMusicVolume); }
int effectsVolume(const eng::SettingsStore& store) { return keptPercent(store, kEffectsVolume); }
bool vibration(const eng::SettingsStore& store) { return store.getBoolForKey(kVibration, true); }
bool reducedMotion(const eng::SettingsStore& store) { return store.getBoolForKey(kReducedMotion, false); }
bool fullscreen(const eng::SettingsStore& store) { return store.getBoolForKey(kFullscreen, false); }

void hearMusicVolume(int percent) {
    eng::AudioEngine::getInstance().setMusicVolume(level(std::clamp(percent, 0, kFullVolume)));
}

void hearEffectsVolume(int percent) {
    eng::AudioEngine::getInstance().setEffectsVolume(level(std::clamp(percent, 0, kFullVolume)));
}

// Clamped before both uses, so the level heard and the number kept agree: 130 is played and stored
// as 100.
bool setMusicVolume(eng::SettingsStore& store, int value) {
    value = std::clamp(value, 0, kFullVolume);
    hearMusicVolume(value);
    store.setIntegerForKey(kMusicVolume, value);
    return store.flush();
}

bool setEffectsVolume(eng::SettingsStore& store, int value) {
    value = std::clamp(value, 0, kFullVolume);
    hearEffectsVolume(value);
    store.setIntegerForKey(kEffectsVolume, value);
    return store.flush();
}

bool setVibration(eng::SettingsStore& store, bool on) { return keep(store, kVibration, on); }
bool setReducedMotion(eng::SettingsStore& store, bool on) { return keep(store, kReducedMotion, on); }

bool setFullscreen(eng::SettingsStore& store, bool on) {
    eng::Platform::windowControls().setFullscreen(on);
    return keep(store, kFullscreen, on);
}

bool setFit(eng::SettingsStore& store, eng::FitMode mode) {
    eng::Platform::windowControls().setFit(mode);
    store.setStringForKey(kFit, fitName(mode));
    return store.flush();
}

// The bindings in memory are already in force, so there is nothing to apply here, only their text
// form to store.
bool saveKeyBindings(eng::SettingsStore& store) {
    store.setStringForKey(kKeyBindings, eng::KeyBindings::getInstance().save());
    return store.flush();
}

bool reducedMotionNow() { return reducedMotion(eng::SettingsStore::getInstance()); }

}  // namespace PlayerOptions
