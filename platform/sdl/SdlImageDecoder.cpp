#include "platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/sdl/SdlSurfaceImage.h"

namespace eng {

SdlImageDecoder::SdlImageDecoder() {
    // Loading the codecs up front keeps IMG_Init (not thread-safe) off the worker thread.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

bool SdlImageDecoder::decode(const std::vector<uint8_t>& bytes, Image& out) const {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return false;
    const bool ok = imageFromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    return ok && !out.empty();
}

}  // namespace eng
