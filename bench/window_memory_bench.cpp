// The window's own share of memory: resident memory of an empty raw SDL window on the same
// renderer (created, cleared and presented, nothing else) against the same process once the
// game has launched in it and drawn the main menu and half a minute of a run. Goal: the
// game's share at most 25 MB. Needs a display (./scripts/bench.sh starts Xvfb when there is none).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "bench/BenchGame.h"
#include "cli/Autopilot.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlRenderer.h"
#include "start/AppDelegate.h"

namespace {

constexpr double kRunMinutes = 0.5;
constexpr int kEmptyFrames = 30;
constexpr eng::Color4B kClear{0, 0, 0, 255};

void BM_WindowMemoryShare(benchmark::State& state) {
    for (auto _ : state) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no display for a window");
            return;
        }
        eng::applySdlRenderHints();
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 800, 480, SDL_WINDOW_SHOWN);
        SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!sdl) {
            state.SkipWithError("no renderer");
            SDL_Quit();
            return;
        }
        for (int i = 0; i < kEmptyFrames; ++i) {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderPresent(sdl);
        }
        const double empty = bench::residentMegabytes();
        double game = 0;
        {
            bench::ProfileFolder profile;
            bench::prepareGame(profile);
            eng::Director::reset();
            eng::Director& director = eng::Director::getInstance();
            eng::SdlRenderer renderer(sdl, director.getWinSize());
            renderer.setReleasePixelsAfterUpload(true);  // as the window does
            eng::HeadlessDriver fingers;
            Autopilot pilot({0, kRunMinutes}, fingers, nullptr);
            pilot.start();
            AppDelegate app;
            app.applicationDidFinishLaunching();
            while (!director.isEndRequested()) {
                director.stepFrame(bench::kFrameSeconds);
                renderer.beginFrame(kClear);
                director.drawScene(renderer);
                SDL_RenderPresent(sdl);
            }
            game = bench::residentMegabytes();
            eng::Director::reset();
        }
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        state.counters["empty_window_mb"] = empty;
        state.counters["with_game_mb"] = game;
        state.counters["game_share_mb"] = game - empty;
    }
}
BENCHMARK(BM_WindowMemoryShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
