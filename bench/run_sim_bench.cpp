// Run simulation cost: the game launched headless and played by the autopilot for ten game
// minutes, every frame stepped with no drawing. Only frames of a run in play count, and the
// bot's own planning is taken out of each. Budget: 20 µs per frame (median, Release build),
// i.e. a ten-minute run simulates in well under a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "start/AppDelegate.h"
#include "cli/Autopilot.h"
#include "bench/BenchGame.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

constexpr double kMinutes = 10;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(i), values.end());
    return values[i];
}

void BM_RunFrameTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        bench::ProfileFolder profile;
        bench::prepareGame(profile);
        eng::Director::reset();
        eng::Director& director = eng::Director::getInstance();
        eng::HeadlessDriver fingers;
        Autopilot pilot({0, kMinutes}, fingers, nullptr);
        pilot.start();
        AppDelegate game;
        game.applicationDidFinishLaunching();

        std::vector<double> frames;  // microseconds of game work per run frame
        frames.reserve(static_cast<size_t>(kMinutes * 3600));
        while (!director.isEndRequested()) {
            const auto start = std::chrono::steady_clock::now();
            director.stepFrame(bench::kFrameSeconds);
            const double micros = bench::microsSince(start) - pilot.getLastStepMicros();
            if (pilot.isPlayingRun()) frames.push_back(micros);
        }
        const double total = std::accumulate(frames.begin(), frames.end(), 0.0);
        state.SetIterationTime(total / 1e6);
        state.counters["median_us"] = percentile(frames, 0.5);
        state.counters["p99_us"] = percentile(frames, 0.99);
        state.counters["max_us"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["run_frames"] = static_cast<double>(frames.size());
        state.counters["runs"] = static_cast<double>(pilot.getRuns().size());
        eng::Director::reset();
    }
}
BENCHMARK(BM_RunFrameTenMinutes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
