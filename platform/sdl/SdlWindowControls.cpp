/*
 * Carries the game's window requests to the SDL objects it refers to. A new fit is stored and
 * given to the renderer and the input in one call, so drawing and input keep working with the same
 * one.
 */
#include "platform/sdl/SdlWindowControls.h"

#include <SDL.h>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindowMode.h"

namespace eng {

SdlWindowControls::SdlWindowControls(SdlRenderer& renderer, SdlInput& input, SdlWindowMode& mode, FitMode fit)
    : renderer_(renderer), input_(input), mode_(mode), fit_(fit) {}

void SdlWindowControls::setFit(FitMode mode) {
    fit_ = mode;
    renderer_.setFit(mode);
    input_.setFit(mode);
}

bool SdlWindowControls::canGoFullscreen() const {
#ifdef __EMSCRIPTEN__
    return false;  // the page goes fullscreen on its own first tap
#else
    return true;
#endif
}

bool SdlWindowControls::isFullscreen() const { return mode_.isFullscreen(); }

void SdlWindowControls::setFullscreen(bool on) {
    // A request for the state the window is already in stops here.
    if (canGoFullscreen() && on != mode_.isFullscreen()) mode_.setFullscreen(on);
}

void SdlWindowControls::setTitle(const std::string& title) {
    WindowControls::setTitle(title);
    SDL_SetWindowTitle(mode_.window(), title.c_str());
}

}  // namespace eng
