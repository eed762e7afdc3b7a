#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

/// What an encoded image says about itself before any pixel is decoded.
struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// The largest image the game will decode. Its biggest picture is 800 × 480; the limits leave
/// room for larger art while keeping one texture to 16 MB of pixels.
constexpr uint32_t kMaxImageSide = 4096;
constexpr uint64_t kMaxImagePixels = 4096u * 1024u;

/// Format and size from the first bytes of a PNG or JPEG; nullopt for anything else or a
/// header cut short.
std::optional<ImageHeader> readImageHeader(const uint8_t* data, size_t size);

/// Why the bytes must not be decoded ("" when they may): not a PNG or JPEG, a PNG chunk longer
/// than the file or no end chunk, or a size past the limits. The reason names the size, for the caller's log line.
std::string imageRefusal(const uint8_t* data, size_t size);

}  // namespace eng
