// The decoding under the desktop's audio: Ogg Vorbis to samples, to the device's layout, and the
// track as the audio thread renders it, a buffer at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/AudioConverter.h"
#include "platform/sdl/MusicTrack.h"
#include "platform/sdl/VorbisDecoder.h"

namespace {

constexpr int kRate = 44100;
// A quarter of a second at 22,050 Hz is 5,512.5, and the file holds the whole frames.
constexpr std::size_t kToneFrames = 5512;  // the tone: 0.25 s, mono, 22,050 Hz

// Reads the file whole and in binary mode; a file that cannot be opened gives an empty vector,
// which the decoder tests then report.
std::vector<std::uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(std::string(RUNNER_TEST_DATA) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root mean square level over count samples, not frames, so callers with stereo data pass twice
// the frames. No samples give 0 instead of a division by zero.
double rms(const std::int16_t* samples, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0;
}

/// `frames` stereo device frames of `track`, rendered in buffers of 1,024 frames as the device asks.
std::vector<std::int16_t> render(eng::MusicTrack& track, std::size_t frames) {
    // The buffer starts as zeros and positions are doubled, as a frame is two samples. The last
    // buffer may be short: 3,000 frames are asked for as 1,024, 1,024 and 952.
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t at = 0; at < frames; at += 1024)
        track.render(out.data() + at * 2, std::min<std::size_t>(1024, frames - at));
    return out;
}

TEST(VorbisDecoderTest, AnEffectIsDecodedWholeAndConvertedToTheDevicesLayoutAtItsLoudness) {
    const std::vector<std::uint8_t> bytes = bytesOf("tone.ogg");
    std::string why;
    const auto decoder = eng::VorbisDecoder::open(bytes, why);
    ASSERT_NE(decoder, nullptr) << why;
    EXPECT_EQ(decoder->rate(), 22050);
    EXPECT_EQ(decoder->channels(), 1);
    const std::vector<std::int16_t> mono = decoder->readAll();
    EXPECT_EQ(mono.size(), kToneFrames);

    const std::vector<std::int16_t> stereo = eng::AudioConverter::convert(mono, 22050, 1, kRate, 2);
    // 5,512 frames become 11,024 at the doubled rate, which makes 22,048 samples in stereo.
    EXPECT_EQ(stereo.size(), 4 * kToneFrames);  // twice the frames, two samples each: none lost at the end
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) ASSERT_EQ(stereo[i], stereo[i + 1]) << i;
    // The ratio of the two levels in decibels: 0 means equally loud, and a tenth of a decibel is
    // allowed for resampling.
    EXPECT_NEAR(20 * std::log10(rms(stereo.data(), stereo.size()) / rms(mono.data(), mono.size())), 0.0, 0.1);

    // readAll has consumed the stream, so without the rewind the second read could not match the
    // first.
    ASSERT_TRUE(decoder->rewind());  // a loop starts again from the first sample
    EXPECT_EQ(decoder->readAll(), mono);
}

TEST(VorbisDecoderTest, WhatIsNotOggVorbisGivesNoDecoderAndSaysWhy) {
    std::vector<std::uint8_t> cut = bytesOf("tone.ogg");
    cut.resize(cut.size() / 40);  // the headers end early
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"text", bytesOf("not_audio.wav")}, {"empty", {}}, {"cut headers", cut}};
    for (const Case& c : cases) {
        // Declared afresh for each case, so a reason left by an earlier failure cannot pass for
        // this one's.
        std::string why;
        EXPECT_EQ(eng::VorbisDecoder::open(c.bytes, why), nullptr) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(MusicTrackTest, ATrackPlaysOnceOrLoopsWithoutAGapFadedInAtItsStart) {
    const std::vector<std::uint8_t> bytes = bytesOf("tone.ogg");
    std::string why;
    // The device rate is twice the tone's, so 5,512 source frames last 11,024 device frames.
    const std::size_t length = 2 * kToneFrames;  // in device frames
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        eng::MusicTrack track(kRate, 2);
        track.start(eng::VorbisDecoder::open(bytes, why), loop, 0.03f);
        ASSERT_TRUE(track.playing());
        // Three lengths are rendered: enough for a loop to come round twice, and for a single play
        // to run well past its end.
        const std::vector<std::int16_t> out = render(track, 3 * length);
        // Measures frames 2,000 to 9,024, leaving out the fade at the start and the last part of
        // the tone. This level is the yardstick for the checks below.
        const double whole = rms(out.data() + 2 * 2000, 2 * (length - 4000));
        EXPECT_GT(whole, 3000);
        // Samples 0 and 2 are the left side of the first two frames.
        EXPECT_LT(std::abs(out[0]) + std::abs(out[2]), 40);  // rises from silence
        EXPECT_LT(rms(out.data(), 2 * 100), whole / 10);
        // The same window one length later: the second pass of a loop, which must not fade in
        // again, or the silence after a single play.
        const double second = rms(out.data() + 2 * (length + 2000), 2 * (length - 4000));
        if (loop) {
            EXPECT_TRUE(track.playing());
            EXPECT_NEAR(second, whole, whole * 0.02);  // the second time round at full level
            // The window is 100 frames wide, from 50 before the join to 50 after it.
            EXPECT_GT(rms(out.data() + 2 * (length - 50), 2 * 100), 0);  // sound across the seam
        } else {
            EXPECT_FALSE(track.playing());
            EXPECT_EQ(second, 0);
        }
    }
}

TEST(MusicTrackTest, APausedTrackRendersSilenceAndGoesOnWhereItStopped) {
    const std::vector<std::uint8_t> bytes = bytesOf("tone.ogg");
    std::string why;
    // Two tracks, each with its own decoder, play the same bytes: one without a break as the
    // reference, the other interrupted. There is no fade, so the samples can be compared exactly.
    eng::MusicTrack straight(kRate, 2), paused(kRate, 2);
    straight.start(eng::VorbisDecoder::open(bytes, why), false, 0);
    paused.start(eng::VorbisDecoder::open(bytes, why), false, 0);
    // 4,096 frames is well short of the tone's 11,024, so neither track reaches its end during the
    // comparison.
    const std::vector<std::int16_t> expected = render(straight, 4096);

    std::vector<std::int16_t> got = render(paused, 2048);
    paused.setPaused(true);
    // Paused still counts as playing; only the end of the track or stop() changes that.
    EXPECT_TRUE(paused.playing());
    EXPECT_EQ(rms(render(paused, 2048).data(), 4096), 0);
    paused.setPaused(false);
    // Frames rendered during the pause must not advance the track, so this picks up at frame 2,048
    // and the two halves join into the reference.
    const std::vector<std::int16_t> rest = render(paused, 2048);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);

    paused.stop();
    EXPECT_FALSE(paused.playing());
    EXPECT_EQ(rms(render(paused, 1024).data(), 2048), 0);
}

}  // namespace
