// The window's own share of memory: resident memory of an empty raw SDL window on the same
// renderer (created, cleared and presented, nothing else) against the same process once the
// game has launched in it and drawn the main menu and half a minute of a run. Goal: the
// game's share at most 25 MB. Needs a display (./scripts/bench.sh starts Xvfb when there is none).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "engine/scene/Director.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

constexpr double kRunMinutes = 0.5;
constexpr int kEmptyFrames = 30;
constexpr eng::Color4B kClear{0, 0, 0, 255};

void BM_WindowMemoryShare(benchmark::State& state) {
    for (auto _ : state) {
        const bench::RawWindow window;
        if (window.error()) {
            state.SkipWithError(window.error());
            return;
        }
        SDL_Renderer* sdl = window.renderer();
        for (int i = 0; i < kEmptyFrames; ++i) {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderPresent(sdl);
        }
        const double empty = bench::residentMegabytes();
        double withGame = 0;
        {
            bench::AutoplayedGame game(kRunMinutes);
            eng::Director& director = eng::Director::getInstance();
            eng::SdlRenderer renderer(sdl, director.getWinSize());
            renderer.setReleasePixelsAfterUpload(true);  // as the window does
            while (!director.isEndRequested()) {
                director.stepFrame(bench::kFrameSeconds);
                renderer.beginFrame(kClear);
                director.drawScene(renderer);
                SDL_RenderPresent(sdl);
            }
            withGame = bench::residentMegabytes();
            eng::Director::reset();
        }
        state.counters["empty_window_mb"] = empty;
        state.counters["with_game_mb"] = withGame;
        state.counters["game_share_mb"] = withGame - empty;
    }
}
BENCHMARK(BM_WindowMemoryShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
