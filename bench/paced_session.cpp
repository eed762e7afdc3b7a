// A long session's tail as the player gets it: the game in a real window, its own paced loop,
// the autopilot playing from launch for MINUTES of game time (30 by default), every displayed
// frame's work timed from its start to its present's return. Prints the frames' median, p99,
// worst and the share over 4 ms, over all frames and over the run's frames alone. Too long for
// ./scripts/bench.sh: run it by hand through ./scripts/paced-session.sh.
//   paced_session [MINUTES] [WIDTHxHEIGHT]
// Goals on two cores with llvmpipe: 800 × 480 median ≤ 1 ms and p99 ≤ 3 ms; 1920 × 1080
// median ≤ 3 ms and p99 ≤ 4 ms.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/WindowPlay.h"

namespace {

constexpr float kTailMs = 4.0f;
constexpr float kFrameBudgetMs = 1000.0f / 60.0f;

void report(const char* name, const std::vector<float>& ms) {
    long over = 0, missed = 0;
    for (const float m : ms) {
        over += m > kTailMs;
        missed += m > kFrameBudgetMs;
    }
    const double n = double(std::max<size_t>(ms.size(), 1));
    std::printf("%-5s frames %zu  median %.2f ms  p99 %.2f ms  p99.9 %.2f ms  worst %.1f ms  over 4 ms %.2f %%  over 16.7 ms %ld\n",
                name, ms.size(), bench::percentile(ms, 0.5), bench::percentile(ms, 0.99), bench::percentile(ms, 0.999),
                bench::percentile(ms, 1.0), 100.0 * double(over) / n, missed);
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
    int width = 800, height = 480;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: paced_session [MINUTES] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::vector<bench::WindowFrame> frames = bench::playInWindow(width, height, {0, minutes, 0});
    if (frames.empty()) {
        std::fprintf(stderr, "paced_session: no window\n");
        return 1;
    }
    std::vector<float> all, run;
    for (const bench::WindowFrame& f : frames) {
        all.push_back(f.ms);
        if (f.screen == bench::Screen::Run) run.push_back(f.ms);
    }
    std::printf("paced session: %.1f game minutes at %d x %d\n", minutes, width, height);
    report("all", all);
    report("run", run);
    return 0;
}
