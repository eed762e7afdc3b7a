// Start-up on the real path: the platform's services and the game's work ahead of the window
// (its images start decoding on a worker), SDL's video start, the window, its renderer, the
// application's launch, then frame after frame as the window loop runs them (steps, drawing with
// texture uploads, present) until the first frame of the main menu is presented. The loading screen's
// fixed one-second wait between the full bar and the menu is reported apart (its frames are
// counted, not timed). Everything starts cold: one launch per process. Goal: at most 150 ms
// beyond the wait on two cores (taskset -c 0,1). Needs a display (./scripts/bench.sh starts
// Xvfb when there is none).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlRenderer.h"
#include "start/AppDelegate.h"

namespace {

constexpr int kFrameLimit = 600;  // 10 s of frames: a loading screen that never ends is a failure
constexpr eng::Color4B kClear{0, 0, 0, 255};

using Clock = std::chrono::steady_clock;
double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // As the desktop program starts: the platform's services, then the game's work ahead
        // of the window, then SDL.
        bench::ProfileFolder profile;
        bench::prepareGame(profile);
        AppDelegate game;
        eng::chooseSoftwareRasteriserThreads();
        game.applicationWillOpenWindow();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            state.SkipWithError("no display for a window");
            return;
        }
        eng::applySdlRenderHints();
        const auto sdlReady = Clock::now();
        SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        const auto windowReady = Clock::now();
        SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!sdl) {
            state.SkipWithError("no renderer");
            SDL_Quit();
            return;
        }
        const auto rendererReady = Clock::now();
        eng::Director& director = eng::Director::getInstance();
        int waitFrames = 0;
        double waitMs = 0;
        bool menuShown = false;
        Clock::time_point launched, loaded, shown;
        {
            eng::SdlRenderer renderer(sdl, director.getWinSize());
            game.applicationDidFinishLaunching();
            launched = Clock::now();
            eng::Scene* loading = director.getRunningScene();
            std::vector<double> frames;
            int loadsDone = -1;  // the frame after which no load was outstanding
            while (!menuShown && int(frames.size()) < kFrameLimit) {
                const auto t0 = Clock::now();
                director.stepFrame(bench::kFrameSeconds);
                renderer.beginFrame(kClear);
                director.drawScene(renderer);
                SDL_RenderPresent(sdl);
                frames.push_back(msBetween(t0, Clock::now()));
                if (loadsDone < 0 && eng::TextureCache::getInstance().pendingAsyncCount() == 0) {
                    loadsDone = int(frames.size()) - 1;
                    loaded = Clock::now();
                }
                menuShown = director.getRunningScene() != loading;
            }
            shown = Clock::now();
            // Between the loads and the frame that builds the menu (the one before it comes on
            // stage), the loading screen only waits out its fixed second.
            menuShown = menuShown && loadsDone >= 0 && frames.size() >= size_t(loadsDone) + 3;
            for (size_t i = size_t(loadsDone + 1); menuShown && i + 2 < frames.size(); ++i) {
                ++waitFrames;
                waitMs += frames[i];
            }
        }
        eng::Director::reset();
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        if (!menuShown) {
            state.SkipWithError("the main menu never came");
            return;
        }
        const double total = msBetween(start, shown) - waitMs;
        state.SetIterationTime(total / 1e3);
        state.counters["beyond_wait_ms"] = total;
        state.counters["sdl_ms"] = msBetween(start, sdlReady);
        state.counters["window_ms"] = msBetween(sdlReady, windowReady);
        state.counters["renderer_ms"] = msBetween(windowReady, rendererReady);
        state.counters["launch_ms"] = msBetween(rendererReady, launched);
        state.counters["loads_ms"] = msBetween(launched, loaded);
        state.counters["menu_ms"] = msBetween(loaded, shown) - waitMs;
        state.counters["wait_frames"] = waitFrames;
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
