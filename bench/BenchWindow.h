#pragma once
// A raw SDL window with the renderer the game's window asks for, as the window benchmarks open
// it; closed again when it goes.
#include <SDL2/SDL.h>

#include "platform/sdl/SdlHints.h"

namespace bench {

class RawWindow {
public:
    /// A `width` × `height` window (the game's own size by default).
    explicit RawWindow(int width = 800, int height = 480) {
        eng::chooseSoftwareRasteriserThreads();
        videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoUp_) {
            error_ = "no display for a window";
            return;
        }
        eng::applySdlRenderHints();
        window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) error_ = "no accelerated renderer";
    }
    ~RawWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    RawWindow(const RawWindow&) = delete;
    RawWindow& operator=(const RawWindow&) = delete;

    /// Why the window or its renderer could not be made; nullptr when both are there.
    const char* error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    bool videoUp_ = false;
    const char* error_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bench
