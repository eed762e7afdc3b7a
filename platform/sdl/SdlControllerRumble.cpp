/*
 * Rumbles whichever controller SdlInput reports at the moment of the call, so one plugged in or
 * pulled out between calls needs no handling here.
 */
#include "platform/sdl/SdlControllerRumble.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/SdlInput.h"

namespace eng {

namespace {
constexpr Uint16 kStrength = 0xC000;  // both motors, three quarters of their strength
}  // namespace

bool SdlControllerRumble::available() const {
    SDL_GameController* controller = input_.controllerInUse();
    return controller && SDL_GameControllerHasRumble(controller);
}

void SdlControllerRumble::vibrate(float seconds) {
    if (SDL_GameController* controller = input_.controllerInUse()) {
        // SDL counts in milliseconds: 0.25 seconds becomes 250.
        SDL_GameControllerRumble(controller, kStrength, kStrength, static_cast<Uint32>(std::lround(seconds * 1000)));
    }
}

}  // namespace eng
