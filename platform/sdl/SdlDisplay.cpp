#include "platform/sdl/SdlDisplay.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::string startVisibleVideo() {
    if (isSet("SDL_VIDEODRIVER")) return "";
    const bool x11 = isSet("DISPLAY"), wayland = isSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    // Only the kind of display named is tried: SDL would go on to the others, whose libraries
    // print lines of their own, and end offscreen.
    if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return "";
    }
    SDL_Quit();  // nothing else of SDL runs yet; this also lets go of what a failed start held
    return std::string("the display in ") + (x11 && wayland ? "DISPLAY and WAYLAND_DISPLAY" : x11 ? "DISPLAY" : "WAYLAND_DISPLAY") +
           " cannot be reached";
}

}  // namespace eng
