// The frame that starts a run: the run's scene built from the main menu, put on stage, stepped
// and drawn once through the headless renderer, as when a player presses start after the menu
// has shown for two seconds (each run comes from a menu of its own). The first run of a process
// (cold: its images decoded for the first time) is reported apart from the ones after it. The
// browser runs this work as one task, where anything over 50 ms is a long task.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/SceneFlow.h"
#include "bench/BenchGame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessRenderer.h"
#include "start/AppDelegate.h"
#include "ui/menu/MainScene.h"

namespace {

constexpr int kLaunchFrameLimit = 600;
constexpr int kWarmRuns = 20;
constexpr int kMenuFrames = 120;  // the menu shows this long before start is pressed

void showMenu(eng::Director& director, eng::HeadlessRenderer& renderer) {
    for (int i = 0; i < kMenuFrames; ++i) {
        director.stepFrame(bench::kFrameSeconds);
        director.drawScene(renderer);
    }
}

double buildRunMs(eng::Director& director, eng::HeadlessRenderer& renderer) {
    const auto start = std::chrono::steady_clock::now();
    director.replaceScene(SceneFlow::createRunScene());
    director.stepFrame(bench::kFrameSeconds);
    director.drawScene(renderer);
    renderer.flush();
    return bench::microsSince(start) / 1000.0;
}

void BM_RunBuild(benchmark::State& state) {
    for (auto _ : state) {
        bench::ProfileFolder profile;
        bench::prepareGame(profile);
        eng::Director::reset();
        eng::Director& director = eng::Director::getInstance();
        eng::HeadlessRenderer renderer(director.getWinSize());
        AppDelegate game;
        game.applicationDidFinishLaunching();
        eng::Scene* loading = director.getRunningScene();
        for (int i = 0; i < kLaunchFrameLimit && director.getRunningScene() == loading; ++i) {
            director.stepFrame(bench::kFrameSeconds);
            director.drawScene(renderer);
        }
        showMenu(director, renderer);
        const double cold = buildRunMs(director, renderer);
        std::vector<double> warm;
        for (int i = 0; i < kWarmRuns; ++i) {
            director.replaceScene(MainScene::createScene());
            showMenu(director, renderer);
            warm.push_back(buildRunMs(director, renderer));
        }
        state.SetIterationTime(cold / 1000.0);
        state.counters["first_ms"] = cold;
        state.counters["later_median_ms"] = bench::percentile(warm, 0.5);
        state.counters["later_max_ms"] = bench::percentile(warm, 1.0);
        eng::Director::reset();
    }
}
BENCHMARK(BM_RunBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
