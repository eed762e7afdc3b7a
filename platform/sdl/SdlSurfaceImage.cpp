/*
 * Converts the given surface to a temporary RGBA32 one and packs its rows into the image, leaving
 * the caller's surface as it was.
 */
#include "platform/sdl/SdlSurfaceImage.h"

#include <SDL.h>

#include <cstring>

namespace eng {

bool imageFromSurface(SDL_Surface* surface, Image& out) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const size_t rowBytes = size_t(rgba->w) * 4;
    // Copied row by row because a surface's pitch may exceed width * 4, while the image has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * rowBytes], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace eng
