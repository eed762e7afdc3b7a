#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sdl/MixBus.h"

namespace {

constexpr int kRate = 44100;

eng::MixBus::Tuning tuning() {
    eng::MixBus::Tuning t;
    t.musicGain = 1.25f;
    t.effectsGain = 0.5f;
    t.duckThreshold = 0.2f;
    t.duckRatio = 4.0f;
    t.voices = 4;
    t.copiesPerSound = 2;
    return t;
}

/// A sound of `frames` stereo frames holding `level` (of full scale) on both sides.
std::vector<int16_t> steady(std::size_t frames, float level) {
    return std::vector<int16_t>(frames * 2, int16_t(std::lround(level * 32767)));
}

/// `frames` stereo frames of a track at `level`, mixed by the bus; returns the last frame.
std::pair<float, float> mix(eng::MixBus& bus, std::size_t frames, float level = 0) {
    std::vector<int16_t> stream = steady(frames, level);
    bus.process(stream.data(), stream.size());
    return {stream[stream.size() - 2] / 32768.0f, stream.back() / 32768.0f};
}

TEST(MixBusTest, TrackAndEffectsMeetAtTheBalanceAndThePlayersLevels) {
    eng::MixBus bus(kRate, 2, tuning());
    const std::vector<int16_t> tone = steady(kRate, 0.2f);
    const std::vector<int16_t> monoTone(kRate, tone[0]);  // the same sound, one sample a frame
    struct Case {
        float musicVolume, effectsVolume, gain, pan;
        float left, right;  // expected: track 0.2 × 1.25 × its level + effect 0.2 × 0.5 × gain × side × level
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0.25f + 0.1f, 0.25f + 0.1f},
        {0.5f, 1, 0.5f, 0, 0.125f + 0.05f, 0.125f + 0.05f},
        {1, 0, 1, 0, 0.25f, 0.25f},
        {0, 1, 1, -1, 0.1f, 0},
        {0, 0.5f, 1, 0.5f, 0.025f, 0.05f},
    };
    for (const bool mono : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (mono ? "mono " : "stereo ") << c.musicVolume << " " << c.effectsVolume
                                            << " " << c.pan);
            bus.stopAll();
            bus.setMusicVolume(c.musicVolume);
            bus.setEffectsVolume(c.effectsVolume);
            const std::vector<int16_t>& sound = mono ? monoTone : tone;
            ASSERT_TRUE(bus.start(1, &sound, sound.data(), kRate, c.gain, c.pan, false, mono));
            const auto [left, right] = mix(bus, 256, 0.2f);
            EXPECT_NEAR(left, c.left, 0.002f);
            EXPECT_NEAR(right, c.right, 0.002f);
        }
    }
    EXPECT_FLOAT_EQ(bus.duckGain(), 1.0f);  // 0.1 of full scale stays under the threshold
}

TEST(MixBusTest, ABusyBusIsDuckedThenComesBackAndTheSumNeverClips) {
    eng::MixBus::Tuning t = tuning();
    t.voices = 16;
    t.copiesPerSound = 16;
    eng::MixBus bus(kRate, 2, t);
    const std::vector<int16_t> tone = steady(kRate / 2, 0.5f);
    std::vector<float> busLevels;
    for (unsigned voices : {1u, 4u, 16u}) {
        bus.stopAll();
        for (unsigned id = 1; id <= voices; ++id) bus.start(id, &tone, tone.data(), kRate / 2, 1, 0, false);
        busLevels.push_back(mix(bus, kRate / 10).first);
        EXPECT_LE(busLevels.back(), t.limiterCeiling + 1e-4f) << voices;
    }
    // Sixteen at once: 8 of full scale before the bus, under twice the level of one after it.
    EXPECT_LT(bus.duckGain(), 0.2f);
    EXPECT_LT(busLevels[2], 2 * busLevels[0]);
    EXPECT_GT(busLevels[1], busLevels[0]);
    mix(bus, kRate * 2);  // the voices end; two seconds of quiet
    EXPECT_NEAR(bus.duckGain(), 1.0f, 0.001f);
    EXPECT_EQ(bus.playingVoices(), 0u);
}

TEST(MixBusTest, VoicesAreSharedAsAMixerWithFewChannelsWould) {
    eng::MixBus bus(kRate, 2, tuning());  // four voices, two copies of a sound
    const std::vector<int16_t> a = steady(kRate, 0.1f), b = steady(kRate, 0.1f), loop = steady(100, 0.1f);
    EXPECT_TRUE(bus.start(1, &loop, loop.data(), 100, 1, 0, true));
    EXPECT_TRUE(bus.start(2, &a, a.data(), kRate, 1, 0, false));
    EXPECT_TRUE(bus.start(3, &a, a.data(), kRate, 1, 0, false));
    EXPECT_TRUE(bus.start(4, &a, a.data(), kRate, 1, 0, false));  // a's third copy ends its first
    EXPECT_EQ(bus.playingVoices(), 3u);
    EXPECT_TRUE(bus.start(5, &b, b.data(), kRate, 1, 0, false));
    EXPECT_TRUE(bus.start(6, &b, b.data(), kRate, 1, 0, false));  // full: the oldest one-shot goes
    EXPECT_EQ(bus.playingVoices(), 4u);
    EXPECT_FALSE(bus.start(7, &loop, loop.data(), 100, 1, 0, true));  // a loop takes no one's voice

    bus.setPaused(true);
    mix(bus, kRate * 2);
    EXPECT_EQ(bus.playingVoices(), 4u);  // paused voices keep their place
    bus.setPaused(false);
    bus.stopSound(&b);
    bus.stop(1);
    EXPECT_EQ(bus.playingVoices(), 1u);
    mix(bus, kRate + 1);  // the last one-shot plays to its end and frees its voice
    EXPECT_EQ(bus.playingVoices(), 0u);
    EXPECT_FALSE(bus.start(8, &a, a.data(), 0, 1, 0, false));
}

TEST(MixBusTest, TheTrackGivesWayUnderABusyBusNoMoreThanItsDepth) {
    eng::MixBus::Tuning t = tuning();
    t.musicDuckDepth = 0.25f;
    eng::MixBus bus(kRate, 2, t);
    const std::vector<int16_t> tone = steady(kRate, 0.8f);
    // The effect hard left, so the right side is the track alone: 0.4 × 1.25, less what it gives way.
    struct Case {
        float effectsVolume, track;
    };
    for (const Case& c : {Case{1, 0.375f}, Case{0.25f, 0.4375f}, Case{0, 0.5f}}) {
        bus.stopAll();
        mix(bus, kRate * 2);
        EXPECT_NEAR(mix(bus, kRate / 10, 0.4f).second, 0.5f, 0.001f) << "no effect";
        bus.setEffectsVolume(c.effectsVolume);
        bus.start(1, &tone, tone.data(), kRate, 1, -1, false);
        EXPECT_NEAR(mix(bus, kRate / 10, 0.4f).second, c.track, 0.002f) << c.effectsVolume;
    }
}

}  // namespace
