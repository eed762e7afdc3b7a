#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/ImageHeader.h"
#include "platform/sdl/SdlSurfaceImage.h"

namespace eng {

SdlImageDecoder::SdlImageDecoder() {
    // Loading the codecs up front keeps IMG_Init (not thread-safe) off the worker thread.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

bool SdlImageDecoder::decode(const std::vector<uint8_t>& bytes, Image& out) const {
    // The size is checked before the library sees the data: it allocates whatever a header asks.
    if (!imageRefusal(bytes.data(), bytes.size()).empty()) return false;
    const std::optional<ImageHeader> header = readImageHeader(bytes.data(), bytes.size());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    // Only the format the header was checked for; IMG_Load would try every format it knows.
    SDL_Surface* loaded = header->format == ImageHeader::Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return false;
    const bool sameSize = uint32_t(loaded->w) == header->width && uint32_t(loaded->h) == header->height;
    const bool ok = sameSize && imageFromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    return ok && !out.empty();
}

}  // namespace eng
