// Start-up cost: from the application's launch to the main menu on the stage, with every
// cache emptied first. Counted: the launch, the frames until the last atlas is registered,
// and the frame that builds the main menu with the one that brings it on; the loading
// screen's fixed one-second wait between them is left out. Budget: 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "start/AppDelegate.h"
#include "bench/BenchGame.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kFrameLimit = 600;  // 10 s of frames: a loading screen that never ends is a failure

void emptyCaches() {
    eng::Director::reset();
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::ArmatureDataManager::getInstance().clear();
}

void BM_StartupToMainMenu(benchmark::State& state) {
    bench::ProfileFolder profile;
    bench::prepareGame(profile);
    AppDelegate game;
    eng::Director& director = eng::Director::getInstance();
    double launchSum = 0, loadsSum = 0, menuSum = 0, waitFrames = 0;  // over the iterations
    for (auto _ : state) {
        emptyCaches();
        auto start = std::chrono::steady_clock::now();
        game.applicationDidFinishLaunching();
        const double launch = bench::microsSince(start);
        eng::Scene* loading = director.getRunningScene();

        std::vector<double> frames;
        int loadsDone = -1;  // the frame after which no load was outstanding
        while (director.getRunningScene() == loading && static_cast<int>(frames.size()) < kFrameLimit) {
            start = std::chrono::steady_clock::now();
            director.stepFrame(bench::kFrameSeconds);
            frames.push_back(bench::microsSince(start));
            if (loadsDone < 0 && eng::TextureCache::getInstance().pendingAsyncCount() == 0)
                loadsDone = static_cast<int>(frames.size()) - 1;
        }
        const bool menuCame = director.getRunningScene() != loading && loadsDone >= 0 &&
                              frames.size() >= static_cast<size_t>(loadsDone) + 3;
        if (!menuCame) {
            state.SkipWithError("the main menu never came");
            break;
        }
        // The menu is built by the loading screen's timer one frame before it comes on stage.
        double loading_us = launch;
        for (int i = 0; i <= loadsDone; ++i) loading_us += frames[static_cast<size_t>(i)];
        const double menuBuild = frames[frames.size() - 2] + frames.back();
        state.SetIterationTime((loading_us + menuBuild) / 1e6);
        launchSum += launch / 1000.0;
        loadsSum += (loading_us - launch) / 1000.0;
        menuSum += menuBuild / 1000.0;
        waitFrames += static_cast<double>(frames.size()) - loadsDone - 3;
    }
    using benchmark::Counter;
    state.counters["launch_ms"] = Counter(launchSum, Counter::kAvgIterations);
    state.counters["loads_ms"] = Counter(loadsSum, Counter::kAvgIterations);
    state.counters["menu_ms"] = Counter(menuSum, Counter::kAvgIterations);
    state.counters["wait_frames"] = Counter(waitFrames, Counter::kAvgIterations);
    emptyCaches();
}
BENCHMARK(BM_StartupToMainMenu)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
