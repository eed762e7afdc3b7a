/*
 * Turns Ogg Vorbis bytes in memory into 16-bit samples by giving vorbisfile callbacks that move a
 * cursor over them. A decoder is handed out only once the stream has opened and shows a usable
 * rate and channel count. Reading block by block and reading to the end share one stream position
 * and one ended flag, which a successful rewind clears.
 */
#include "platform/sdl/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace eng {

// The file's bytes as vorbisfile reads them: a cursor over memory.
struct VorbisDecoder::Source {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
    OggVorbis_File file{};
    bool opened = false;

    ~Source() {
        // Only a file that opened is cleared; after a failed open vorbisfile has already released
        // its own state.
        if (opened) ov_clear(&file);
    }

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
        auto* s = static_cast<Source*>(self);
        if (size == 0) return 0;
        // Whole items only, as fread counts them: with 10 bytes left, size 4 and count 5, it
        // copies 8 bytes and returns 2.
        const std::size_t items = std::min(count, (s->bytes->size() - s->at) / size);
        if (items > 0) std::memcpy(out, s->bytes->data() + s->at, items * size);
        s->at += items * size;
        return items;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<Source*>(self);
        const auto size = ogg_int64_t(s->bytes->size());
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(s->at) : size;
        // The position just past the last byte is allowed, since vorbisfile seeks to the end to
        // learn the length. A refused seek leaves the cursor where it was.
        if (base + offset < 0 || base + offset > size) return -1;
        s->at = std::size_t(base + offset);
        return 0;
    }
    static long tell(void* self) { return long(static_cast<Source*>(self)->at); }
};

namespace {

const char* describe(int error) {
    switch (error) {
        case OV_ENOTVORBIS: return "is not Ogg Vorbis";
        case OV_EVERSION: return "has an unknown Vorbis version";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        case OV_EREAD: return "cannot be read";
        default: return "cannot be decoded";
    }
}

constexpr bool kBigEndian = std::endian::native == std::endian::big;

}  // namespace

VorbisDecoder::VorbisDecoder(std::unique_ptr<Source> source) : source_(std::move(source)) {
    const vorbis_info* info = ov_info(&source_->file, -1);
    rate_ = int(info->rate);
    channels_ = info->channels;
}

VorbisDecoder::~VorbisDecoder() = default;

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const std::vector<std::uint8_t>& bytes, std::string& why) {
    auto source = std::make_unique<Source>();
    source->bytes = &bytes;
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks io{&Source::read, &Source::seek, nullptr, &Source::tell};
    const int result = ov_open_callbacks(source.get(), &source->file, nullptr, 0, io);
    if (result != 0) {
        why = describe(result);
        return nullptr;
    }
    source->opened = true;
    const vorbis_info* info = ov_info(&source->file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        why = "has no sound in it";
        return nullptr;
    }
    return std::unique_ptr<VorbisDecoder>(new VorbisDecoder(std::move(source)));
}

std::size_t VorbisDecoder::read(std::int16_t* out, std::size_t frames) {
    const auto frameBytes = sizeof(std::int16_t) * std::size_t(channels_);
    auto* at = reinterpret_cast<char*>(out);
    std::size_t left = frames * frameBytes;
    while (left > 0 && !ended_) {
        int link = 0;
        const long got = ov_read(&source_->file, at, int(std::min<std::size_t>(left, 1 << 16)), kBigEndian ? 1 : 0,
                                 2, 1, &link);
        if (got == OV_HOLE) continue;  // a gap in the stream: the samples after it still play
        // Samples from a part with another channel count are not counted, so the caller gets only
        // frames in the announced layout.
        if (got <= 0 || ov_info(&source_->file, link)->channels != channels_) {
            ended_ = true;  // the end, a damaged page, or a chained part this stream cannot lay out
            break;
        }
        at += got;
        left -= std::size_t(got);
    }
    // What is left is in bytes: 100 stereo frames are 400 bytes, and with 120 still unfilled the
    // result is 100 - 30 = 70.
    return frames - left / frameBytes;
}

bool VorbisDecoder::rewind() {
    if (ov_pcm_seek(&source_->file, 0) != 0) return false;
    ended_ = false;
    return true;
}

std::vector<std::int16_t> VorbisDecoder::readAll() {
    std::vector<std::int16_t> all;
    const auto total = ov_pcm_total(&source_->file, -1);
    // The total covers the whole file and is only a size hint; if it is unknown, the vector grows
    // as blocks arrive.
    if (total > 0) all.reserve(std::size_t(total) * std::size_t(channels_));
    std::int16_t block[4096];
    const std::size_t blockFrames = std::size(block) / std::size_t(channels_);
    while (const std::size_t got = read(block, blockFrames)) all.insert(all.end(), block, block + got * std::size_t(channels_));
    return all;
}

}  // namespace eng
