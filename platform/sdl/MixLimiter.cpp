#include "platform/sdl/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

MixLimiter::MixLimiter(int sampleRate, int channels, float ceiling, float releaseSeconds)
    : channels_(std::size_t(std::max(1, channels))),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(1e-4f, releaseSeconds) * float(std::max(1, sampleRate))))) {}

void MixLimiter::process(float* frame) {
    float peak = 0.0f;
    for (std::size_t c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(frame[c]));
    const float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // Down at once, so no frame passes the ceiling; back up slowly, so the gain does not flutter.
    gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
    for (std::size_t c = 0; c < channels_; ++c) frame[c] *= gain_;
}

}  // namespace eng
