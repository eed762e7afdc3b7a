#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace eng {

/// One call made on the headless audio backend, with its arguments.
struct AudioCall {
    std::string op;    ///< the method name, e.g. "playEffect"
    std::string file;  ///< "" for calls without a file
    bool loop = false;  ///< for "setMuted": the new state
    float pitch = 1, pan = 0, gain = 1;
    unsigned id = 0;   ///< effect id returned or passed
    bool operator==(const AudioCall&) const = default;
};

/// Audio without a device: keeps the state a real backend would (the one background track, the
/// loaded effects, paused or not) and records the recent calls so tests can check the sequence.
/// A file FileUtils cannot find logs one line and plays nothing, as on a device. Everything kept
/// is bounded, so a session of hours holds as much as one of minutes: the call record keeps at
/// least the last kKeptCalls calls, and like a mixer with kChannels channels a new one-shot effect takes
/// the channel of the oldest one-shot still playing (there is no clock here to end it).
class HeadlessAudio final : public AudioEngine {
public:
    /// The process-wide instance the start-up services make the fallback backend.
    static HeadlessAudio& getDefault();
    static constexpr size_t kKeptCalls = 4096;
    static constexpr size_t kChannels = 32;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void unloadEffect(const std::string& file) override;

    void setMuted(bool muted) override;
    bool isMuted() const override;

    /// Recorded as "setMusicVolume"/"setEffectsVolume" calls with the level in `gain`.
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }
    float getEffectsVolume() const override { return effectsVolume_; }

    void pauseAll() override;
    void resumeAll() override;
    void end() override;

    /// The calls since the last clear, or at least the last kKeptCalls of them.
    const std::vector<AudioCall>& getCalls() const { return calls_; }
    /// Just the method names, in order.
    std::vector<std::string> getOps() const;
    void clearCalls() { calls_.clear(); }
    /// Forgets calls and state (tests start from here).
    void reset();

    /// The background track last played ("" when none could play) and whether it loops.
    const std::string& getBackgroundMusic() const { return backgroundFile_; }
    bool isBackgroundMusicLooping() const { return backgroundLoop_; }
    bool isEffectLoaded(const std::string& file) const { return loadedEffects_.count(file) != 0; }
    /// Effects started and not stopped, unloaded or pushed off their channel since.
    size_t getPlayingEffectCount() const { return playingEffects_.size(); }

private:
    bool exists(const std::string& file) const;
    void record(AudioCall call);

    std::vector<AudioCall> calls_;
    std::string backgroundFile_;
    bool backgroundLoop_ = false;
    bool backgroundPlaying_ = false;
    bool backgroundPaused_ = false;
    bool allPaused_ = false;
    bool muted_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, int> loadedEffects_;
    struct PlayingEffect {
        std::string file;
        bool loop = false;
    };
    std::map<unsigned, PlayingEffect> playingEffects_;  // ids only grow, so the first is the oldest
    unsigned nextEffectId_ = 1;
};

}  // namespace eng
