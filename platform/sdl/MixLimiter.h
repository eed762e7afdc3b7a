#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

/// Keeps the mixer's sum inside full scale. The sounds are mixed quietly (every voice at
/// `1 / makeupGain` of its volume, so the mixer's own clamp is never reached by a few voices at
/// once); this brings the sum back up by `makeupGain` and lowers it at once wherever a frame
/// would pass `ceiling`, recovering with `releaseSeconds` as its time constant. Runs on the
/// audio thread; one instance per open device.
class MixLimiter {
public:
    MixLimiter(int sampleRate, int channels, float makeupGain, float ceiling, float releaseSeconds);

    /// Applies the gain in place to `count` interleaved 16-bit samples (whole frames).
    void process(int16_t* samples, std::size_t count);
    /// The gain applied to the last frame, on top of the makeup gain (1 while not limiting).
    float getGain() const { return gain_; }

private:
    int channels_;
    float makeup_;
    float ceiling_;
    float release_;  // fraction of the remaining way back to full gain, per frame
    float gain_ = 1.0f;
};

}  // namespace eng
