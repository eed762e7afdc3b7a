// Smoothness of motion at different refresh rates: presents at 60, 63, 120 and 144 Hz, each turned
// into fixed steps by the window loop's FrameStepper, the hero's place on screen read from the
// transforms drawing uses, with and without drawing between the last two steps. The game
// itself is the same at every rate (the same steps in the same order). Over the presents where
// the hero rises or falls, each present's on-screen speed (its step times the rate) is
// compared with the mean of its two neighbours'; the spread is the RMS of that difference in
// design units per second (even motion: near 0; a repeated picture: a large spike), and
// repeated_pct the share of those presents that show the hero where the last one did. A step
// that moves the hero further than Node::kMaxBlendedMove (a revive or a flight's start puts it
// in a new place) is drawn at once at every rate, so the presents whose speeds span it are left
// out: as a speed, the same jump would weigh more the higher the rate.
// Goal: with blending, the spread at 144 Hz no worse than at 60 Hz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchGame.h"
#include "cli/Autopilot.h"
#include "engine/app/FrameStepper.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessRenderer.h"
#include "run/GameScene.h"
#include "actors/BaseHero.h"

namespace {

constexpr double kMinutes = 1.5;  // about a minute of a run after the launch and the menus

/// The run layer while the autopilot plays one (the running scene's first child), else nullptr.
GameScene* playedRun(const Autopilot& pilot) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!pilot.isPlayingRun() || !scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameScene*>(scene->getChildren().front());
}

/// Where the hero's origin is drawn on screen under the current draw blend.
eng::Vec2 drawnOnScreen(const eng::Node* node) {
    eng::AffineTransform t = node->getDrawnNodeToParentTransform();
    for (const eng::Node* p = node->getParent(); p; p = p->getParent()) t = t.concat(p->getDrawnNodeToParentTransform());
    return {t.tx, t.ty};
}

void measurePacing(benchmark::State& state) {
    const double rate = double(state.range(0));
    const bool blend = state.range(1) != 0;
    for (auto _ : state) {
        bench::AutoplayedGame game(kMinutes);
        const Autopilot& pilot = game.pilot();
        eng::Director& director = eng::Director::getInstance();
        eng::FrameStepper stepper(director.getAnimationInterval());
        eng::HeadlessRenderer renderer(director.getWinSize());
        std::vector<double> heights;  // the hero's drawn height at each present of a run; NAN elsewhere
        std::vector<bool> jumped;     // whether a step since the last present put the hero in a new place
        while (!director.isEndRequested()) {
            const int steps = stepper.advance(1.0 / rate);
            bool jump = false;
            for (int i = 0; i < steps && !director.isEndRequested(); ++i) {
                const GameScene* before = playedRun(pilot);
                const eng::Vec2 from = before && before->getHero() ? before->getHero()->getPosition() : eng::Vec2();
                director.stepFrame(bench::kFrameSeconds);
                const GameScene* after = playedRun(pilot);
                if (before && after == before && after->getHero()) {
                    const eng::Vec2 to = after->getHero()->getPosition();
                    jump = jump || std::abs(to.x - from.x) > eng::Node::kMaxBlendedMove ||
                           std::abs(to.y - from.y) > eng::Node::kMaxBlendedMove;
                }
            }
            jumped.push_back(jump);
            eng::Node::setDrawBlend(blend ? float(stepper.getBlend()) : 1.0f);
            director.drawScene(renderer);
            GameScene* run = playedRun(pilot);
            heights.push_back(run && run->getHero() ? double(drawnOnScreen(run->getHero()).y) : NAN);
        }
        // A present belongs to a rise or fall when the drawn height changes within a few
        // presents of it (so presents that repeat the picture inside a jump count too).
        const int reach = int(std::ceil(rate / 60.0)) + 1;
        const long presents = long(heights.size());
        auto moving = [&](long i) {
            if (i < 0 || i >= presents || std::isnan(heights[size_t(i)])) return false;
            for (long j = std::max(0L, i - reach); j <= std::min(presents - 1, i + reach); ++j)
                if (!std::isnan(heights[size_t(j)]) && heights[size_t(j)] != heights[size_t(i)]) return true;
            return false;
        };
        auto speed = [&](long i) { return (heights[size_t(i)] - heights[size_t(i - 1)]) * rate; };
        double sum = 0;
        long n = 0, repeats = 0;
        for (long i = 2; i + 1 < presents; ++i) {
            if (!moving(i - 2) || !moving(i - 1) || !moving(i) || !moving(i + 1)) continue;
            if (jumped[size_t(i - 1)] || jumped[size_t(i)] || jumped[size_t(i + 1)]) continue;
            const double d = speed(i) - (speed(i - 1) + speed(i + 1)) / 2;
            sum += d * d;
            ++n;
            repeats += heights[size_t(i)] == heights[size_t(i - 1)];
        }
        state.counters["spread_units_per_s"] = n ? std::sqrt(sum / double(n)) : 0;
        state.counters["presents_measured"] = double(n);
        state.counters["repeated_pct"] = n ? 100.0 * double(repeats) / double(n) : 0;
        eng::Director::reset();
    }
}
BENCHMARK(measurePacing)
    ->Name("BM_HeroStepPerPresent")
    ->ArgNames({"hz", "blend"})
    ->ArgsProduct({{60, 63, 120, 144}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
