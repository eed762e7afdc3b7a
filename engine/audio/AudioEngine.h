#pragma once
#include <string>

namespace eng {

/// The audio service: one background track and short effects. File names go through FileUtils.
/// A missing or undecodable file logs one line and plays nothing. Backends: SDL's audio device, and a
/// headless one that opens no device and records the calls for tests.
class AudioEngine {
public:
    /// The process-wide backend: the installed one, else the fallback, else a silent one.
    static AudioEngine& getInstance();
    /// Installs the backend the platform created; not owned (lives for the process). nullptr
    /// goes back to the fallback.
    static void setInstance(AudioEngine* engine);
    /// The backend used while none is installed (the start-up services put in the headless
    /// one); not owned.
    static void setFallback(AudioEngine* engine);
    virtual ~AudioEngine() = default;
    /// A player's level as the backends keep it: inside 0..1, and NaN (a broken setting) as 1.
    static float clampVolume(float volume);

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    /// Stops the track; its data stays loaded.
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    /// Returns an effect id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    /// Silences every sound while it plays on (unmuting continues where the sounds are now).
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    /// The player's levels, 0..1 (clamped), 1 by default: they scale the track and the effects on
    /// top of each sound's own gain and of the mix's balance, and apply to what plays already.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
    virtual float getEffectsVolume() const = 0;

    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    /// Releases the device and every loaded sound.
    virtual void end() = 0;
};

}  // namespace eng
