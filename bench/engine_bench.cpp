// Frame cost of the engine core: a scene of 1,000 nodes, each with a running action and a
// timer, stepped headlessly at 1/60 s. Budget: 50 µs per frame (median, Release build).
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace {

constexpr int kNodeCount = 1000;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Throws the triangles away, so BM_StepAndVisitFrame pays for walking the scene and emitting its
// geometry but not for filling pixels.
class NullRenderer final : public eng::Renderer {
public:
    void drawTriangles(eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override {}
    void flush() override {}
    int getDrawCallCount() const override { return 0; }
    void resetDrawCallCount() override {}
};

// Resets the director first, so nothing left by an earlier benchmark or repetition is stepped
// along with these nodes.
void buildScene() {
    eng::Director::reset();
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < kNodeCount; ++i) {
        eng::Node* node = eng::Node::create();
        node->setPosition(static_cast<float>(i % 800), static_cast<float>(i % 480));
        // The two moves cancel out: after 2 s a node is back where it began, so the scene does not
        // drift however many iterations run.
        node->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(1.0f, eng::Vec2(10, 0)), eng::MoveBy::create(1.0f, eng::Vec2(-10, 0))})));
        node->schedule([node](float dt) { node->setRotation(node->getRotation() + dt); }, 0, "spin");
        scene->addChild(node, i % 7);
    }
    eng::Director::getInstance().runWithScene(scene);
    // One step is taken before the timed loop, which keeps the cost of the scene's first frame out
    // of the measurement.
    eng::Director::getInstance().stepFrame(kFrameSeconds);
}

void BM_StepFrame(benchmark::State& state) {
    buildScene();
    eng::Director& director = eng::Director::getInstance();
    for (auto _ : state) director.stepFrame(kFrameSeconds);
    // Read before the reset below, while the scene's timers still exist.
    state.counters["timers"] = static_cast<double>(director.getScheduler().timerCount());
    eng::Director::reset();
}
BENCHMARK(BM_StepFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same scene and step as BM_StepFrame plus a draw, so the difference between the two results
// is the cost of drawScene.
void BM_StepAndVisitFrame(benchmark::State& state) {
    buildScene();
    eng::Director& director = eng::Director::getInstance();
    NullRenderer renderer;
    for (auto _ : state) {
        director.stepFrame(kFrameSeconds);
        director.drawScene(renderer);
    }
    eng::Director::reset();
}
BENCHMARK(BM_StepAndVisitFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
