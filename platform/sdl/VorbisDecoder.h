#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Decodes an Ogg Vorbis file held in memory to interleaved native 16-bit samples at the file's
/// own rate and channel count. The bytes are not copied: they must stay while the decoder lives.
class VorbisDecoder {
public:
    /// A decoder over `bytes`; nothing, with the reason in `why`, when they are not Ogg Vorbis.
    static std::unique_ptr<VorbisDecoder> open(const std::vector<std::uint8_t>& bytes, std::string& why);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    /// Decodes up to `frames` frames into `out`; fewer only at the end of the file (0 there) or
    /// on a damaged page, after which it reads as ended.
    std::size_t read(std::int16_t* out, std::size_t frames);
    /// Goes back to the first sample; false when the file cannot seek.
    bool rewind();
    /// Every frame from here to the end.
    std::vector<std::int16_t> readAll();

private:
    struct Source;
    explicit VorbisDecoder(std::unique_ptr<Source> source);

    std::unique_ptr<Source> source_;
    int rate_ = 0;
    int channels_ = 0;
    bool ended_ = false;
};

}  // namespace eng
