#include "platform/sdl/SdlHints.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace eng {
namespace {

/// The cores this process may run on (what llvmpipe counts too); 0 when unknown.
int usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return 0;
}

}  // namespace

int softwareRasteriserThreads(int cores) { return cores == 2 || cores == 3 ? 4 : 0; }

void applySdlRenderHints() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Drawing in 2D needs no depth or stencil buffer, and with either Mesa's software
    // rasteriser leaves its fast path for screen-aligned quads. Fails harmlessly before video starts.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void chooseSoftwareRasteriserThreads() {
    // Read by Mesa when the OpenGL renderer starts; any other driver ignores it.
    if (const int threads = softwareRasteriserThreads(usableCores()); threads > 0)
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

void useAppIdForWindows(const char* appId) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
}

}  // namespace eng
