/*
 * Chooses the audio backend the process uses and supplies a silent one of its own. getInstance
 * looks at the two pointers on each call, so a newly installed backend takes effect from the next
 * call, but levels and mute state set on the earlier one are not carried over.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

/// Plays nothing: what a program hears before it installs its backends.
class SilentAudio final : public AudioEngine {
public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void unloadEffect(const std::string&) override {}
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    void setMusicVolume(float volume) override { musicVolume_ = clampVolume(volume); }
    void setEffectsVolume(float volume) override { effectsVolume_ = clampVolume(volume); }
    float getMusicVolume() const override { return musicVolume_; }
    float getEffectsVolume() const override { return effectsVolume_; }
    void pauseAll() override {}
    void resumeAll() override {}
    void end() override {}

private:
    // The settings are kept although nothing sounds, so the getters report what was last set.
    bool muted_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

AudioEngine* g_instance = nullptr;
AudioEngine* g_fallback = nullptr;

}  // namespace

float AudioEngine::clampVolume(float volume) {
    // NaN is tested first because comparisons with it are false and std::clamp could hand it
    // straight back. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

AudioEngine& AudioEngine::getInstance() {
    static SilentAudio silent;
    if (g_instance) return *g_instance;
    return g_fallback ? *g_fallback : silent;
}

void AudioEngine::setInstance(AudioEngine* engine) { g_instance = engine; }

void AudioEngine::setFallback(AudioEngine* engine) { g_fallback = engine; }

}  // namespace eng
