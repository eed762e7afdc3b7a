/*
 * Sets SDL's hints for batched drawing and linear texture scaling.
 */
#include "platform/sdl/SdlHints.h"

#include <SDL.h>

namespace eng {

void applySdlRenderHints() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

}  // namespace eng
