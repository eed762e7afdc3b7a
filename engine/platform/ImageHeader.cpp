#include "engine/platform/ImageHeader.h"

#include <cstring>

namespace eng {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t bigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }

std::optional<ImageHeader> readPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk: length 13, type, width, height.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0) return std::nullopt;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader{ImageHeader::Format::Png, bigEndian32(data + 16), bigEndian32(data + 20)};
}

// Whether every chunk lies within the file and the last is the end chunk. libpng reads on
// through data that is not there: past the end of a chunk claiming two gigabytes, or past the
// end of a file whose chunks stop short of the end chunk, for seconds either way.
bool pngChunksFit(const uint8_t* data, size_t size) {
    constexpr size_t kChunkOverhead = 12;  // length, type, checksum
    size_t at = 8;
    while (size - at >= kChunkOverhead) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - kChunkOverhead) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += kChunkOverhead + length;
    }
    return false;
}

// Frame headers: SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length field.
bool isStandalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

std::optional<ImageHeader> readJpeg(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at < size) {
        if (data[at] != 0xFF) return std::nullopt;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return std::nullopt;
        const uint8_t marker = data[at++];
        if (isStandalone(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image end or scan before any frame
        if (at + 2 > size) return std::nullopt;
        const uint32_t length = bigEndian16(data + at);
        if (length < 2) return std::nullopt;
        if (isFrameHeader(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > size) return std::nullopt;
            return ImageHeader{ImageHeader::Format::Jpeg, bigEndian16(data + at + 5), bigEndian16(data + at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    if (auto png = readPng(data, size)) return png;
    return readJpeg(data, size);
}

std::string imageRefusal(const uint8_t* data, size_t size) {
    const std::optional<ImageHeader> header = readImageHeader(data, size);
    if (!header) return "not a PNG or JPEG image";
    if (header->format == ImageHeader::Format::Png && !pngChunksFit(data, size))
        return "a PNG whose chunks run past the end of the file or stop short of its end chunk";
    const std::string dimensions = std::to_string(header->width) + " x " + std::to_string(header->height);
    // A height of 0 in a JPEG frame means "given later", which the decoder would have to trust.
    if (header->width == 0 || header->height == 0) return "its header gives a size of " + dimensions;
    if (header->width > kMaxImageSide || header->height > kMaxImageSide ||
        uint64_t(header->width) * header->height > kMaxImagePixels) {
        return dimensions + " pixels is past the limit of " + std::to_string(kMaxImageSide) + " a side and " +
               std::to_string(kMaxImagePixels) + " in all";
    }
    return "";
}

}  // namespace eng
