/*
 * Pulls a compressed track through a decoder and a converter to fill the device's buffers.
 * render() takes converted frames until the buffer is full and calls decodeMore() when the
 * converter runs dry, which feeds it one more block or, at the end, flushes it. Holding a decoder
 * is what marks a track as playing, so stop() and the track's own end both drop it.
 */
#include "platform/sdl/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr std::size_t kBlockFrames = 2048;  // at the track's rate: about 46 ms at 44.1 kHz

}  // namespace

MusicTrack::MusicTrack(int deviceRate, int deviceChannels) : rate_(deviceRate), channels_(std::max(1, deviceChannels)) {}

void MusicTrack::start(std::unique_ptr<VorbisDecoder> decoder, bool loop, float fadeSeconds) {
    // Clears the old track's pause and flush marks too, so a null decoder or a failed converter
    // leaves plain silence.
    stop();
    if (!decoder) return;
    converter_ = std::make_unique<AudioConverter>(decoder->rate(), decoder->channels(), rate_, channels_);
    if (!converter_->ok()) {
        converter_.reset();
        return;
    }
    block_.assign(kBlockFrames * std::size_t(decoder->channels()), 0);
    decoder_ = std::move(decoder);
    loop_ = loop;
    fadeFrames_ = std::size_t(std::max(0.0f, fadeSeconds) * float(rate_));
    played_ = 0;
}

void MusicTrack::stop() {
    decoder_.reset();
    converter_.reset();
    paused_ = false;
    flushed_ = false;
}

void MusicTrack::setPaused(bool paused) { paused_ = paused && decoder_ != nullptr; }

bool MusicTrack::decodeMore() {
    if (flushed_) return false;
    std::size_t got = decoder_->read(block_.data(), kBlockFrames);
    // A loop goes on from its first sample; one that gives nothing even from there has ended.
    if (got == 0 && loop_ && decoder_->rewind()) got = decoder_->read(block_.data(), kBlockFrames);
    if (got == 0) {
        converter_->flush();
        flushed_ = true;
        // True although nothing was decoded: the flush can release held frames, so render() must
        // take once more before it stops.
        return true;
    }
    converter_->put(block_.data(), got);
    return true;
}

void MusicTrack::render(std::int16_t* out, std::size_t frames) {
    const auto channels = std::size_t(channels_);
    std::size_t done = 0;
    if (decoder_ && !paused_) {
        while (done < frames) {
            const std::size_t got = converter_->take(out + done * channels, frames - done);
            done += got;
            if (got == 0 && !decodeMore()) {
                // This destroys the converter, so the loop has to be left at once.
                stop();  // played to its end
                break;
            }
        }
        // The gain follows the frames since the start, so a fade longer than one buffer goes on in
        // the next. With 1323 fade frames, frame 661 gets about half.
        for (std::size_t f = 0; f < done && played_ + f < fadeFrames_; ++f) {
            const float gain = float(played_ + f) / float(fadeFrames_);
            for (std::size_t c = 0; c < channels; ++c) {
                std::int16_t& s = out[f * channels + c];
                s = std::int16_t(std::lround(float(s) * gain));
            }
        }
        played_ += done;
    }
    std::memset(out + done * channels, 0, (frames - done) * channels * sizeof(std::int16_t));
}

}  // namespace eng
