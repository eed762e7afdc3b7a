#pragma once
// Encoded images made inside a test, so no large fixture is committed.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagebytes {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

inline std::vector<uint8_t> pngSignatureAndHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    chunk(out, "IHDR", ihdr);
    return out;
}

/// A whole, valid grey PNG of the given size (every pixel `grey`).
inline std::vector<uint8_t> png(uint32_t width, uint32_t height, uint8_t grey = 128) {
    std::vector<uint8_t> out = pngSignatureAndHeader(width, height);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(width + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), width, grey);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

/// A PNG of about 100 bytes whose header claims `width` × `height`: the pixels that follow are
/// a few zero bytes, as in a file cut short or made to exhaust memory.
inline std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = pngSignatureAndHeader(width, height);
    std::vector<uint8_t> tiny(32, 0);
    uLongf packedSize = compressBound(uLong(tiny.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, tiny.data(), uLong(tiny.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

/// The start of a JPEG: an APP0 segment, then a frame header (`sof`, 0xC0 baseline) giving
/// the size. Enough for a header reader; not a decodable picture.
inline std::vector<uint8_t> jpegHeader(uint16_t width, uint16_t height, uint8_t sof = 0xC0) {
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), {0xFF, sof, 0x00, 0x0B, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                           uint8_t(width), 1, 1, 0x11, 0});
    return out;
}

inline std::string asString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace imagebytes
