// Memory over a long session: the game launched headless and played by the autopilot for two
// game hours, stepped as fast as the processor allows. Resident memory is read at every game
// minute. Budget: peak at most 80 MB, and flat (within 5 %) from minute 20 to minute 120.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "cli/Autopilot.h"
#include "bench/BenchGame.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kMinutes = 120;
constexpr size_t kSettledMinute = 20;  // every asset loaded and several runs played by then
constexpr size_t kReportEvery = 10;    // minutes between the per-minute counters in the JSON
constexpr long kFramesPerMinute = 3600;
constexpr double kMegabyte = 1024.0 * 1024.0;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;  // ru_maxrss is in KiB
}

void BM_MemoryTwoHours(benchmark::State& state) {
    for (auto _ : state) {
        bench::AutoplayedGame game(kMinutes);
        const Autopilot& pilot = game.pilot();
        eng::Director& director = eng::Director::getInstance();

        std::vector<double> byMinute{bench::residentMegabytes()};  // index = game minute
        long frame = 0;
        while (!director.isEndRequested()) {
            director.stepFrame(bench::kFrameSeconds);
            if (++frame % kFramesPerMinute == 0) byMinute.push_back(bench::residentMegabytes());
        }
        if (frame % kFramesPerMinute != 0) byMinute.push_back(bench::residentMegabytes());
        const double settled = byMinute.size() > kSettledMinute ? byMinute[kSettledMinute] : 0;
        const double atEnd = byMinute.back();
        state.counters["rss_start_mb"] = byMinute.front();
        state.counters["rss_min20_mb"] = settled;
        state.counters["rss_min120_mb"] = atEnd;
        state.counters["growth_min20_to_120_pct"] = settled > 0 ? (atEnd - settled) / settled * 100.0 : 0;
        state.counters["peak_rss_mb"] = peakMegabytes();
        state.counters["runs"] = double(pilot.getRuns().size());
        for (size_t m = 0; m < byMinute.size(); m += kReportEvery)
            state.counters["rss_minute_" + std::to_string(m) + "_mb"] = byMinute[m];
        eng::Director::reset();
    }
}
BENCHMARK(BM_MemoryTwoHours)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
