#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sdl/MixLimiter.h"

namespace eng {

/// The device's mix: the background track is rendered into the buffer first, and this lays the
/// effects over it. The effects are voices of their own, summed in floating point on one bus that
/// is ducked as it gets busy (a compressor: many effects at once sound about as loud as a few), then
/// added to the track at the mix's balance and limited. The track gives way a little under a busy
/// bus, no more than `musicDuckDepth`, so it is still heard. The player's levels scale each side
/// after the ducking (a quiet effects level leaves the track as a full one does). Main-thread calls
/// and the audio thread's `process` share one lock.
class MixBus {
public:
    struct Tuning {
        float musicGain = 1;        // the track's share of the mix
        float effectsGain = 1;      // the bus's share, before ducking
        float duckThreshold = 1;    // bus level (of full scale) above which it is ducked
        float duckRatio = 1;        // how much of a rise above the threshold is kept: 1 / ratio
        float duckAttackSeconds = 0.002f;
        float duckReleaseSeconds = 0.15f;
        float musicDuckDepth = 0;   // share of the track taken away while the bus is at its threshold
        float limiterCeiling = 0.89f;  // of full scale
        float limiterReleaseSeconds = 0.08f;
        std::size_t voices = 32;          // one-shots beyond this take the oldest one-shot's voice
        std::size_t copiesPerSound = 2;   // a sound retriggered faster than it ends stops its oldest copy
    };

    MixBus(int sampleRate, int channels, const Tuning& tuning);

    /// Starts `frames` frames of samples at the device's rate (not copied: they must stay until the
    /// sound is stopped), keyed by `sound` for stopSound: interleaved in the device's channels, or
    /// with `mono` one sample a frame, heard on every side. False when no voice could be had.
    bool start(unsigned id, const void* sound, const int16_t* samples, std::size_t frames, float gain, float pan,
               bool loop, bool mono = false);
    void stop(unsigned id);
    /// Stops every voice of `sound`; once it returns the samples are no longer read.
    void stopSound(const void* sound);
    void stopAll();
    void setPaused(bool paused);
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    std::size_t playingVoices() const;

    /// Mixes the effects over the track already in `stream` (`count` interleaved samples).
    void process(int16_t* stream, std::size_t count);
    /// The bus's ducking gain after the last frame (1 while not ducking).
    float duckGain() const;

private:
    struct Voice {
        unsigned id;
        const void* sound;
        const int16_t* samples;
        std::size_t frames;
        std::size_t stride;  // samples a frame: 1 for a mono sound
        std::size_t position;
        float left, right;  // gain per side; the first for every channel of a mono or surround device
        bool loop;
    };
    void dropVoice(std::size_t index);

    const int channels_;
    const Tuning tuning_;
    const float attack_;   // fraction of the way to a louder bus level, per frame
    const float release_;  // fraction of the way to a quieter one, per frame
    mutable std::mutex lock_;
    std::vector<Voice> voices_;  // oldest first
    std::vector<float> bus_;     // the summed effects of one buffer
    std::vector<float> frame_;   // one frame of the mix on its way through the limiter
    MixLimiter limiter_;
    float envelope_ = 0;
    float duck_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool paused_ = false;
};

}  // namespace eng
