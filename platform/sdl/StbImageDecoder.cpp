#include "platform/sdl/StbImageDecoder.h"

#include <climits>

#include "engine/platform/ImageHeader.h"

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace eng {

bool StbImageDecoder::decode(const std::vector<uint8_t>& bytes, Image& out) const {
    // The size is checked before the decoder sees the data: it allocates whatever a header asks.
    if (!imageRefusal(bytes.data(), bytes.size()).empty() || bytes.size() > std::size_t(INT_MAX)) return false;
    const std::optional<ImageHeader> header = readImageHeader(bytes.data(), bytes.size());
    // Built for PNG and JPEG alone, the decoder reads only the format whose signature the header checked.
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    const bool sameSize = uint32_t(width) == header->width && uint32_t(height) == header->height;
    if (sameSize) {
        out.width = width;
        out.height = height;
        out.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    }
    stbi_image_free(pixels);
    return sameSize && !out.empty();
}

}  // namespace eng
