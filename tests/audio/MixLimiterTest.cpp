/*
 * Feeds square waves through the limiter one stereo frame at a time and checks the samples it
 * leaves in place. Quiet input must come out bit for bit the same, loud input must stay under the
 * ceiling with the stereo balance kept, and the gain must return to 1 once the loud part is over.
 * The limiter carries its gain from frame to frame, so the order in which signals are fed matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/MixLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.89f;
constexpr float kRelease = 0.08f;

/// Interleaved stereo frames of a square wave, `left` and `right` its amplitudes (1 = full scale).
std::vector<float> square(int frames, float left, float right) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        // The sign flips every 50 frames, so a full cycle is 100 frames, or 441 Hz at 44,100
        // frames a second.
        const float sign = (i / 50) % 2 ? -1.0f : 1.0f;
        out.push_back(sign * left);
        out.push_back(sign * right);
    }
    return out;
}

void limit(eng::MixLimiter& limiter, std::vector<float>& mix) {
    // Each call gets the address of a left sample and works on that frame's pair in place; a lone
    // sample at the end would be skipped.
    for (size_t i = 0; i + 1 < mix.size(); i += 2) limiter.process(&mix[i]);
}

TEST(MixLimiterTest, QuietMixesPassUnchanged) {
    eng::MixLimiter limiter(kRate, 2, kCeiling, kRelease);
    std::vector<float> mix = square(kRate / 10, 0.12f, -0.5f);
    const std::vector<float> dry = mix;
    limit(limiter, mix);
    EXPECT_EQ(mix, dry);
    EXPECT_FLOAT_EQ(limiter.getGain(), 1.0f);
}

TEST(MixLimiterTest, LoudMixesNeverPassTheCeilingAndBothSidesDuckTogether) {
    eng::MixLimiter limiter(kRate, 2, kCeiling, kRelease);
    // One limiter serves all three amplitudes, so each louder wave begins with the gain the
    // previous one left.
    for (const float amplitude : {1.1f, 2.0f, 4.0f}) {
        std::vector<float> mix = square(kRate / 5, amplitude, amplitude / 4);
        const std::vector<float> dry = mix;
        limit(limiter, mix);
        for (size_t i = 0; i < mix.size(); ++i)
            ASSERT_LE(std::abs(mix[i]), kCeiling * 1.0001f) << "amplitude " << amplitude << " sample " << i;
        // The right side keeps its share of the left: the picture does not move.
        const size_t last = mix.size() - 2;
        // Dividing right by left cancels both the shared gain and the wave's sign, leaving 0.25
        // for every amplitude.
        EXPECT_NEAR(mix[last + 1] / mix[last], dry[last + 1] / dry[last], 0.001);
    }
}

TEST(MixLimiterTest, GainRecoversAfterTheLoudPartEnds) {
    eng::MixLimiter limiter(kRate, 2, kCeiling, kRelease);
    std::vector<float> loud = square(kRate / 10, 3.6f, 3.6f);
    limit(limiter, loud);
    // Holding 3.6 under 0.89 needs a gain of about 0.247.
    EXPECT_LT(limiter.getGain(), 0.3f);
    std::vector<float> quiet = square(kRate, 0.12f, 0.12f);  // a second: over ten release times
    limit(limiter, quiet);
    EXPECT_NEAR(limiter.getGain(), 1.0f, 0.001f);
    // The last frame is 44,099, and 44,099 / 50 = 881 is odd, so the sample is negative and its
    // size is compared.
    EXPECT_NEAR(std::abs(quiet[quiet.size() - 2]), 0.12f, 0.0005f);
}

}  // namespace
