// The frames around every screen change as the player gets them: the game in a real window,
// its own loop, the autopilot playing short runs (it lets go after a few seconds, so the hero
// soon dies) from launch through menu → run → results → menu several times. Every frame's work
// is timed from its start to its present's return; the frames from two before a new screen's
// first frame to two after it count for that change (the one that builds the new screen is
// among them). Goal: none of them over 16.7 ms, on two cores (taskset -c 2,3). Needs a
// display (./scripts/bench.sh starts Xvfb when there is none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/WindowPlay.h"

namespace {

constexpr int kRuns = 8;                 // levels are drawn at random: most of the six come up
constexpr double kHandsOffSeconds = 3;   // each run's play before the bot lets go
constexpr long kAround = 2;              // frames each side of a new screen's first frame
constexpr float kFrameBudgetMs = 1000.0f / 60.0f;

void BM_ScreenChanges(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<bench::WindowFrame> frames =
            bench::playInWindow(int(state.range(0)), int(state.range(1)), {kRuns, 0, kHandsOffSeconds});
        if (frames.empty()) {
            state.SkipWithError("no window");
            return;
        }
        std::map<std::string, float> worst;  // by change, "menu_to_run" and so on
        std::vector<float> steady;           // run frames away from any change
        int changes = 0, over = 0;
        const long n = long(frames.size());
        std::vector<bool> nearChange(frames.size(), false);
        for (long i = 1; i < n; ++i) {
            if (!frames[size_t(i)].changed) continue;
            ++changes;
            const std::string name = std::string(bench::screenName(frames[size_t(i - 1)].screen)) + "_to_" +
                                     bench::screenName(frames[size_t(i)].screen);
            float& w = worst[name];
            for (long j = std::max(0L, i - kAround); j <= std::min(n - 1, i + kAround); ++j) {
                if (!nearChange[size_t(j)] && frames[size_t(j)].ms > kFrameBudgetMs) ++over;
                nearChange[size_t(j)] = true;
                w = std::max(w, frames[size_t(j)].ms);
            }
        }
        for (long i = 0; i < n; ++i)
            if (!nearChange[size_t(i)] && frames[size_t(i)].screen == bench::Screen::Run) steady.push_back(frames[size_t(i)].ms);
        state.SetIterationTime(0);
        for (const auto& [name, ms] : worst) state.counters[name + "_max_ms"] = ms;
        state.counters["changes"] = changes;
        state.counters["change_frames_over_16_7ms"] = over;
        state.counters["run_frame_median_ms"] = bench::percentile(steady, 0.5);
        state.counters["run_frame_max_ms"] = bench::percentile(steady, 1.0);
    }
}
BENCHMARK(BM_ScreenChanges)->Args({800, 480})->Args({1920, 1080})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
