/*
 * Converts 16-bit audio between sample rates and channel counts with SDL, either in pieces or in
 * one go. For pieces, put feeds source frames into the stream, take draws converted ones, and
 * flush makes what is still held back available to take. convert does a whole buffer and leaves
 * the stream alone. If the stream could not be created, the streaming calls do nothing and take
 * returns 0.
 */
#include "platform/sdl/AudioConverter.h"

#include <SDL.h>

#include <cstring>

namespace eng {

AudioConverter::AudioConverter(int fromRate, int fromChannels, int toRate, int toChannels)
    : stream_(SDL_NewAudioStream(AUDIO_S16SYS, Uint8(fromChannels), fromRate, AUDIO_S16SYS, Uint8(toChannels), toRate)),
      inFrameBytes_(sizeof(std::int16_t) * std::size_t(fromChannels)),
      outFrameBytes_(sizeof(std::int16_t) * std::size_t(toChannels)) {}

AudioConverter::~AudioConverter() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

void AudioConverter::put(const std::int16_t* samples, std::size_t frames) {
    if (stream_ && frames > 0) SDL_AudioStreamPut(stream_, samples, int(frames * inFrameBytes_));
}

void AudioConverter::flush() {
    if (stream_) SDL_AudioStreamFlush(stream_);
}

std::size_t AudioConverter::take(std::int16_t* out, std::size_t frames) {
    if (!stream_ || frames == 0) return 0;
    // SDL counts bytes and gives a negative number on error, which becomes 0 frames here.
    const int got = SDL_AudioStreamGet(stream_, out, int(frames * outFrameBytes_));
    return got > 0 ? std::size_t(got) / outFrameBytes_ : 0;
}

void AudioConverter::clear() {
    if (stream_) SDL_AudioStreamClear(stream_);
}

std::vector<std::int16_t> AudioConverter::convert(const std::vector<std::int16_t>& samples, int fromRate,
                                                  int fromChannels, int toRate, int toChannels) {
    // Converted in one piece, not through a stream: a stream's flush leaves off its last frames.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(fromChannels), fromRate, AUDIO_S16SYS, Uint8(toChannels),
                          toRate) < 0)
        return {};
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs len_mult times the input: 1000 samples with a
    // multiplier of 4 get room for 4000.
    std::vector<std::int16_t> out((bytes * std::size_t(cvt.len_mult) + 1) / sizeof(std::int16_t));
    std::memcpy(out.data(), samples.data(), bytes);
    cvt.buf = reinterpret_cast<Uint8*>(out.data());
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
    // len_cvt is set by the conversion, so when none was needed the input length counts.
    out.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(std::int16_t));
    out.shrink_to_fit();  // the conversion's room is several times what it leaves
    return out;
}

}  // namespace eng
