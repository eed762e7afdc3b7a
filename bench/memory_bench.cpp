// Memory over a long session: the game launched headless and played by the autopilot for ten
// game minutes. Resident memory is read at every game minute. Budget: peak at most 80 MB, and
// flat (within 5 %) from minute 2 to minute 10.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autopilot.h"
#include "bench/BenchGame.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kMinutes = 10;
constexpr long kFramesPerMinute = 3600;
constexpr double kMegabyte = 1024.0 * 1024.0;

/// Resident memory now, in MB (from /proc; 0 when it cannot be read).
double residentMegabytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte : 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;  // ru_maxrss is in KiB
}

void BM_MemoryTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        bench::ProfileFolder profile;
        bench::prepareGame(profile);
        eng::Director::reset();
        eng::Director& director = eng::Director::getInstance();
        Autopilot pilot({0, double(kMinutes)}, nullptr);
        pilot.start();
        AppDelegate game;
        game.applicationDidFinishLaunching();

        std::vector<double> byMinute{residentMegabytes()};  // index = game minute
        long frame = 0;
        while (!director.isEndRequested()) {
            director.stepFrame(bench::kFrameSeconds);
            if (++frame % kFramesPerMinute == 0) byMinute.push_back(residentMegabytes());
        }
        if (frame % kFramesPerMinute != 0) byMinute.push_back(residentMegabytes());
        const double at2 = byMinute.size() > 2 ? byMinute[2] : 0;
        const double atEnd = byMinute.back();
        state.counters["rss_start_mb"] = byMinute.front();
        state.counters["rss_min2_mb"] = at2;
        state.counters["rss_min10_mb"] = atEnd;
        state.counters["growth_min2_to_10_pct"] = at2 > 0 ? (atEnd - at2) / at2 * 100.0 : 0;
        state.counters["peak_rss_mb"] = peakMegabytes();
        for (size_t m = 0; m < byMinute.size(); ++m)
            state.counters["rss_minute_" + std::to_string(m) + "_mb"] = byMinute[m];
        eng::Director::reset();
    }
}
BENCHMARK(BM_MemoryTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
