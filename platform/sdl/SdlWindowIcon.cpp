/*
 * Reads an image asset, decodes it to RGBA and hands the pixels to SDL as the window's icon.
 */
#include "platform/sdl/SdlWindowIcon.h"

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "engine/storage/FileUtils.h"

namespace eng {

bool setWindowIcon(SDL_Window* window, const std::string& name) {
    const auto bytes = FileUtils::getInstance().getDataFromFile(name);
    Image image;
    if (!bytes || !Platform::imageDecoder()->decode(*bytes, image)) return false;
    // The surface borrows the pixels without copying them, so `image` must stay alive and
    // unchanged until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace eng
