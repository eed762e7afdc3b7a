/*
 * Combines the session flag with the saved choice once, in install, so setSessionMuted has to run
 * before it; from then on the audio service holds the state that toggle flips and saves.
 */
#include "app/MuteSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "profile/ProfileStore.h"

namespace {
bool g_sessionMuted = false;
}  // namespace

void MuteSwitch::setSessionMuted(bool muted) { g_sessionMuted = muted; }

void MuteSwitch::install() {
    const bool muted = g_sessionMuted || ProfileStore::loadMuted(eng::SettingsStore::getInstance());
    eng::AudioEngine::getInstance().setMuted(muted);
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::M) toggle();
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(keys);
}

void MuteSwitch::toggle() {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    audio.setMuted(!audio.isMuted());
    // Saves what the service reports after the flip, so the first M in a muted session stores the
    // unmuted state.
    ProfileStore::saveMuted(eng::SettingsStore::getInstance(), audio.isMuted());
}
