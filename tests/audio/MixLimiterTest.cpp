#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sdl/MixLimiter.h"

namespace {

constexpr int kRate = 44100;
constexpr float kMakeup = 4.0f;
constexpr float kCeiling = 0.89f;
constexpr float kRelease = 0.08f;

/// Interleaved stereo frames of a square wave, `left` and `right` its amplitudes in samples.
std::vector<int16_t> square(int frames, int left, int right) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const int sign = (i / 50) % 2 ? -1 : 1;
        out.push_back(int16_t(sign * left));
        out.push_back(int16_t(sign * right));
    }
    return out;
}

TEST(MixLimiterTest, QuietSumsComeBackAtTheirOwnLevel) {
    eng::MixLimiter limiter(kRate, 2, kMakeup, kCeiling, kRelease);
    std::vector<int16_t> mix = square(kRate / 10, 1000, -2000);
    const std::vector<int16_t> dry = mix;
    limiter.process(mix.data(), mix.size());
    for (size_t i = 0; i < mix.size(); ++i) ASSERT_EQ(mix[i], dry[i] * 4) << "sample " << i;
    EXPECT_FLOAT_EQ(limiter.getGain(), 1.0f);
}

TEST(MixLimiterTest, LoudSumsNeverPassTheCeilingAndBothSidesDuckTogether) {
    eng::MixLimiter limiter(kRate, 2, kMakeup, kCeiling, kRelease);
    // Louder and louder: half of full scale before the makeup gain is twice full scale after it.
    for (const int amplitude : {9000, 16384, 32767}) {
        std::vector<int16_t> mix = square(kRate / 5, amplitude, amplitude / 4);
        const std::vector<int16_t> dry = mix;
        limiter.process(mix.data(), mix.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            ASSERT_LE(std::abs(int(mix[i])), int(kCeiling * 32768) + 1) << "amplitude " << amplitude << " sample " << i;
        }
        // The right side keeps its share of the left: the picture does not move.
        const size_t last = mix.size() - 2;
        EXPECT_NEAR(double(mix[last + 1]) / mix[last], double(dry[last + 1]) / dry[last], 0.01);
    }
}

TEST(MixLimiterTest, GainRecoversAfterTheLoudPartEnds) {
    eng::MixLimiter limiter(kRate, 2, kMakeup, kCeiling, kRelease);
    std::vector<int16_t> loud = square(kRate / 10, 30000, 30000);
    limiter.process(loud.data(), loud.size());
    EXPECT_LT(limiter.getGain(), 0.3f);
    std::vector<int16_t> quiet = square(kRate, 1000, 1000);  // a second: over ten release times
    limiter.process(quiet.data(), quiet.size());
    EXPECT_NEAR(limiter.getGain(), 1.0f, 0.001f);
    EXPECT_NEAR(std::abs(int(quiet[quiet.size() - 2])), 4000, 4);
}

}  // namespace
