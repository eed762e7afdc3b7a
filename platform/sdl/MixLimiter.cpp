/*
 * Scales 16-bit audio in place by the makeup gain times a limiting gain. The loudest channel of a
 * frame sets one gain for the whole frame, which keeps the balance between channels. The gain
 * carries over between calls, so buffers must come in playing order.
 */
#include "platform/sdl/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kFullScale = 32768.0f;
}

// The release fraction is applied once per frame; after releaseSeconds without limiting, about 63
// percent of the way back to full gain is covered.
MixLimiter::MixLimiter(int sampleRate, int channels, float makeupGain, float ceiling, float releaseSeconds)
    : channels_(std::max(1, channels)),
      makeup_(makeupGain),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(1e-4f, releaseSeconds) * float(std::max(1, sampleRate))))) {}

void MixLimiter::process(int16_t* samples, std::size_t count) {
    const auto channels = std::size_t(channels_);
    for (std::size_t frame = 0; frame + channels <= count; frame += channels) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::abs(float(samples[frame + c])));
        peak = peak * makeup_ / kFullScale;
        // With a makeup gain of 4 and a ceiling of 0.89, a sample of 16384 gives a peak of 2 and a
        // wanted gain of 0.445, and comes out near 29164.
        const float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // Down at once, so no frame passes the ceiling; back up slowly, so the gain does not flutter.
        gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
        const float scale = makeup_ * gain_;
        for (std::size_t c = 0; c < channels; ++c) {
            const float v = std::round(float(samples[frame + c]) * scale);
            samples[frame + c] = int16_t(std::clamp(v, -kFullScale, kFullScale - 1.0f));
        }
    }
}

}  // namespace eng
