// Drawing cost of the game's own screens on the software renderer at 800 × 480: a busy run
// frame (half a minute into a run played by the autopilot) and the main menu with its item
// table. Each frame is drawn through the scene graph and, in the same loop, as raw
// SDL_RenderGeometry batches of the very same triangles (one call per change of texture, the
// fewest that keep the drawing order). Budget: at most 30 draw calls in a run frame, and the
// scene graph at most 1.5 × the raw batches.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "start/AppDelegate.h"
#include "cli/Autopilot.h"
#include "app/GameGlobal.h"
#include "bench/BenchGame.h"
#include "bench/DrawComparison.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/sdl/OffscreenCanvas.h"

namespace {

constexpr eng::Color4B kClear{0, 0, 0, 255};
constexpr double kRunMinutes = 0.5;      // game time before the run frame is frozen and drawn
constexpr int kMenuSettleFrames = 120;   // the menu's opening animations are over by then
constexpr int kLoadingFrameLimit = 600;

/// Keeps every triangle a frame emits, grouped by runs of one texture in drawing order.
class TriangleRecorder final : public eng::Renderer {
public:
    struct Batch {
        eng::Texture2D* texture;  // not retained: the scene holds it while the frame exists
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* v, int vertexCount, const int* idx,
                       int indexCount, eng::BlendMode) override {
        if (batches.empty() || batches.back().texture != texture) batches.push_back({texture, {}, {}});
        Batch& b = batches.back();
        const int base = int(b.vertices.size());
        for (int i = 0; i < vertexCount; ++i) {
            b.vertices.push_back(SDL_Vertex{{v[i].x, kDesignHeight - v[i].y},
                                            {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                            {v[i].u, v[i].v}});
        }
        for (int i = 0; i < indexCount; ++i) b.indices.push_back(base + idx[i]);
    }
    void flush() override {}
    int getDrawCallCount() const override { return int(batches.size()); }
    void resetDrawCallCount() override {}

    std::vector<Batch> batches;

private:
    static constexpr float kDesignHeight = 480;  // the canvas is the design size: no scaling
};

/// Draws the running scene both ways until the benchmark has enough frames. `fastPath` lets
/// the software renderer blit upright, unfaded quads one by one (each blit counts as a call).
void compareDrawing(benchmark::State& state, bool fastPath) {
    eng::OffscreenCanvas canvas;
    canvas.renderer().setFastPathEnabled(fastPath);
    canvas.renderRunningScene(kClear);  // uploads every texture the frame uses
    TriangleRecorder recorder;
    eng::Director::getInstance().drawScene(recorder);
    SDL_Renderer* sdl = canvas.renderer().getSdlRenderer();
    std::vector<SDL_Texture*> devices;
    size_t triangles = 0;
    for (const auto& b : recorder.batches) {
        devices.push_back(b.texture ? canvas.renderer().deviceTexture(b.texture) : nullptr);
        triangles += b.indices.size() / 3;
    }

    using Clock = std::chrono::steady_clock;
    double sceneSeconds = 0, rawSeconds = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        canvas.renderer().resetDrawCallCount();
        canvas.renderRunningScene(kClear);
        drawCalls = canvas.renderer().getDrawCallCount();
        const auto t1 = Clock::now();
        SDL_SetRenderDrawColor(sdl, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(sdl);
        for (size_t i = 0; i < recorder.batches.size(); ++i) {
            const auto& b = recorder.batches[i];
            SDL_RenderGeometry(sdl, devices[i], b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                               int(b.indices.size()));
        }
        SDL_RenderFlush(sdl);
        const auto t2 = Clock::now();
        sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    bench::reportDrawComparison(state, sceneSeconds, rawSeconds, drawCalls);
    state.counters["raw_batches"] = double(recorder.batches.size());
    state.counters["triangles"] = double(triangles);
}

AppDelegate& game() {
    static AppDelegate app;  // one application per process
    return app;
}

void drawRunFrame(benchmark::State& state, bool fastPath) {
    bench::ProfileFolder profile;
    bench::prepareGame(profile);
    eng::Director::reset();
    eng::Director& director = eng::Director::getInstance();
    eng::HeadlessDriver fingers;
    Autopilot pilot({0, kRunMinutes}, fingers, nullptr);
    pilot.start();
    game().applicationDidFinishLaunching();
    // The bot stops the clock in the middle of its first run: that frame is drawn.
    while (!director.isEndRequested()) director.stepFrame(bench::kFrameSeconds);
    if (!pilot.isPlayingRun() && pilot.getRuns().empty()) {
        state.SkipWithError("no run was being played");
        return;
    }
    compareDrawing(state, fastPath);
    eng::Director::reset();
}

void drawMainMenu(benchmark::State& state, bool fastPath) {
    bench::ProfileFolder profile;
    bench::prepareGame(profile);
    eng::Director::reset();
    GameGlobal::getInstance()->giftBagOnLaunch = false;  // the menu itself, not the gift bag over it
    eng::Director& director = eng::Director::getInstance();
    game().applicationDidFinishLaunching();
    eng::Scene* loading = director.getRunningScene();
    for (int i = 0; i < kLoadingFrameLimit && director.getRunningScene() == loading; ++i)
        director.stepFrame(bench::kFrameSeconds);
    if (director.getRunningScene() == loading) {
        state.SkipWithError("the main menu never came");
        return;
    }
    for (int i = 0; i < kMenuSettleFrames; ++i) director.stepFrame(bench::kFrameSeconds);
    compareDrawing(state, fastPath);
    eng::Director::reset();
}

void BM_DrawRunFrame(benchmark::State& state) { drawRunFrame(state, true); }
void BM_DrawRunFrameGeometryOnly(benchmark::State& state) { drawRunFrame(state, false); }
void BM_DrawMainMenu(benchmark::State& state) { drawMainMenu(state, true); }
void BM_DrawMainMenuGeometryOnly(benchmark::State& state) { drawMainMenu(state, false); }
BENCHMARK(BM_DrawRunFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRunFrameGeometryOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMainMenuGeometryOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
