// Draw calls and triangles over a whole autoplayed session: ten game minutes from launch
// (loading screen, menus, a run), every frame drawn through the renderer the headless loop
// uses, which batches exactly as the window's renderer does. Budget: at most 30 draw calls in
// every frame (the maximum, not one frozen frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "cli/Autopilot.h"
#include "bench/BenchGame.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessRenderer.h"

namespace {

constexpr double kMinutes = 10;
constexpr int kBudget = 30;

void BM_DrawCallsTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        bench::AutoplayedGame game(kMinutes);
        const Autopilot& pilot = game.pilot();
        eng::Director& director = eng::Director::getInstance();
        eng::HeadlessRenderer renderer(director.getWinSize());
        std::vector<int> calls;
        long maxTriangles = 0, overBudget = 0;
        while (!director.isEndRequested()) {
            director.stepFrame(bench::kFrameSeconds);
            renderer.resetDrawCallCount();
            director.drawScene(renderer);
            renderer.flush();
            calls.push_back(renderer.getDrawCallCount());
            maxTriangles = std::max(maxTriangles, renderer.getTriangleCount());
            overBudget += renderer.getDrawCallCount() > kBudget;
        }
        state.counters["frames"] = double(calls.size());
        state.counters["calls_median"] = bench::percentile(calls, 0.5);
        state.counters["calls_p99"] = bench::percentile(calls, 0.99);
        state.counters["calls_max"] = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
        state.counters["frames_over_budget"] = double(overBudget);
        state.counters["triangles_max"] = double(maxTriangles);
        state.counters["runs"] = double(pilot.getRuns().size());
        eng::Director::reset();
    }
}
BENCHMARK(BM_DrawCallsTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
