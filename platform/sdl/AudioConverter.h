#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct _SDL_AudioStream;

namespace eng {

/// Native 16-bit interleaved samples from one rate and channel count to another, as they arrive
/// (SDL's resampler; what goes in at a rate comes out at the other, a few frames later).
class AudioConverter {
public:
    AudioConverter(int fromRate, int fromChannels, int toRate, int toChannels);
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;

    /// False when SDL cannot convert between the two.
    bool ok() const { return stream_ != nullptr; }
    void put(const std::int16_t* samples, std::size_t frames);
    /// Lets the last frames put through (the end of the input).
    void flush();
    /// Takes up to `frames` converted frames; how many there were.
    std::size_t take(std::int16_t* out, std::size_t frames);
    /// Forgets what was put and not taken.
    void clear();

    /// All of `samples` converted at once, every frame of them.
    static std::vector<std::int16_t> convert(const std::vector<std::int16_t>& samples, int fromRate, int fromChannels,
                                             int toRate, int toChannels);

private:
    _SDL_AudioStream* stream_;
    std::size_t inFrameBytes_;
    std::size_t outFrameBytes_;
};

}  // namespace eng
