// An empty raw SDL window on the renderer the game's window asks for, cleared and presented at
// 60 Hz for the seconds given (default 30): the anchor scripts/window-share.sh measures the
// game's window against, process against process.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "bench/BenchWindow.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30;
    const bench::RawWindow window;
    if (window.error()) {
        SDL_Log("empty_window: %s", window.error());
        return 1;
    }
    const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
    while (SDL_GetTicks64() < end) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(window.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(window.renderer());
        SDL_RenderPresent(window.renderer());
        SDL_Delay(16);
    }
    return 0;
}
