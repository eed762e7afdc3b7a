/*
 * Toggles a window between its windowed state and desktop fullscreen, on a key press or by direct
 * call. The current state is asked from SDL each time and not kept here; only the windowed place
 * and size are remembered.
 */
#include "platform/sdl/SdlWindowMode.h"

#include <SDL.h>

namespace eng {

SdlWindowMode::SdlWindowMode(SDL_Window* window) : window_(window) {
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
}

bool SdlWindowMode::isFullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so the whole mask is compared; a nonzero
    // test would also accept exclusive fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowMode::setFullscreen(bool on) {
    if (on == isFullscreen()) return;
    if (on) {
        // Must be read before the resize below, or leaving fullscreen would restore the screen's
        // size.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_Rect screen;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // An unknown display counts as display 0. If its bounds cannot be read, fullscreen is
        // still requested, without the resize.
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
}

bool SdlWindowMode::handle(const SDL_Event& e) {
    // Key repeats are ignored, so holding the key toggles once.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    setFullscreen(!isFullscreen());
    return true;
}

}  // namespace eng
