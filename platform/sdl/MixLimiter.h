#pragma once
#include <cstddef>

namespace eng {

/// Keeps the mix inside full scale: lowers it at once wherever a frame would pass `ceiling`
/// (of full scale), recovering with `releaseSeconds` as its time constant, the same gain on
/// every channel so the picture does not move. Runs on the audio thread; one per open device.
class MixLimiter {
public:
    MixLimiter(int sampleRate, int channels, float ceiling, float releaseSeconds);

    /// Applies the gain in place to one frame of `channels` samples (1 = full scale).
    void process(float* frame);
    /// The gain applied to the last frame (1 while not limiting).
    float getGain() const { return gain_; }

private:
    std::size_t channels_;
    float ceiling_;
    float release_;  // fraction of the remaining way back to full gain, per frame
    float gain_ = 1.0f;
};

}  // namespace eng
