// Run simulation cost: the game launched headless and played by the autopilot for ten game
// minutes, every frame stepped with no drawing. Only frames of a run in play count, and the
// bot's own planning is taken out of each. Budget: 20 µs per frame (median, Release build),
// i.e. a ten-minute run simulates in well under a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "cli/Autopilot.h"
#include "bench/BenchGame.h"
#include "engine/scene/Director.h"

namespace {

constexpr double kMinutes = 10;

void BM_RunFrameTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        bench::AutoplayedGame game(kMinutes);
        const Autopilot& pilot = game.pilot();
        eng::Director& director = eng::Director::getInstance();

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
        state.counters["median_us"] = bench::percentile(frames, 0.5);
        state.counters["p99_us"] = bench::percentile(frames, 0.99);
        state.counters["max_us"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["run_frames"] = static_cast<double>(frames.size());
        state.counters["runs"] = static_cast<double>(pilot.getRuns().size());
        eng::Director::reset();
    }
}
BENCHMARK(BM_RunFrameTenMinutes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
