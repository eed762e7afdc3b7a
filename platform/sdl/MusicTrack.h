#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/AudioConverter.h"
#include "platform/sdl/VorbisDecoder.h"

namespace eng {

/// The background track as the device plays it: decoded a block at a time while it plays (a
/// whole track is never held as samples), converted to the device's rate and channels, faded in
/// at its start, played once or looped without a gap. Not locked: the owner calls it under the
/// device's lock, which the audio thread holds while it renders.
class MusicTrack {
public:
    MusicTrack(int deviceRate, int deviceChannels);

    /// Plays `decoder`'s sound from where it stands, rising from silence over `fadeSeconds`.
    void start(std::unique_ptr<VorbisDecoder> decoder, bool loop, float fadeSeconds);
    void stop();
    void setPaused(bool paused);
    /// Started and not yet at its end, paused or not.
    bool playing() const { return decoder_ != nullptr; }
    bool paused() const { return paused_; }

    /// Writes `frames` interleaved device frames of the track into `out`: silence where none plays.
    void render(std::int16_t* out, std::size_t frames);

private:
    /// Decodes the next block into the converter; false at the end of a track that does not loop.
    bool decodeMore();

    const int rate_;
    const int channels_;
    std::unique_ptr<VorbisDecoder> decoder_;
    std::unique_ptr<AudioConverter> converter_;
    std::vector<std::int16_t> block_;  // one decoded block at the track's own rate
    bool loop_ = false;
    bool paused_ = false;
    bool flushed_ = false;  // the end is in the converter: what is left comes out, then it stops
    std::size_t fadeFrames_ = 0;
    std::size_t played_ = 0;  // device frames since the start, for the fade
};

}  // namespace eng
