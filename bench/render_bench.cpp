// Cost of drawing 2,000 atlas sprites through the scene graph, against one raw SDL_RenderGeometry
// batch of the very same quads on the same software renderer, measured in the same run.
// Target: scene graph ≤ 1.5 × the raw batch. Reports draw calls per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "bench/DrawComparison.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "platform/sdl/OffscreenCanvas.h"

namespace {

constexpr int kSpriteCount = 2000;
constexpr int kAtlasSide = 256;   // pixels
constexpr int kFrameSide = 32;    // pixels; 8 × 8 frames in the atlas
constexpr unsigned kSeed = 1234;
constexpr eng::Color4B kClear{0, 0, 0, 255};

eng::Texture2D* atlasTexture() {
    eng::Image image;
    image.width = image.height = kAtlasSide;
    image.rgba.resize(size_t(kAtlasSide * kAtlasSide * 4));
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            uint8_t* p = &image.rgba[size_t((y * kAtlasSide + x) * 4)];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            // The sum of column and row runs from 0 to 14, so blue peaks at 224 and fits the byte.
            // Pixel (40, 70) is in column 1, row 2 and gets 48.
            p[2] = uint8_t((x / kFrameSide + y / kFrameSide) * 16);
            p[3] = (x % kFrameSide < 2 || y % kFrameSide < 2) ? 0 : 255;  // a transparent border per frame
        }
    }
    return eng::TextureCache::getInstance().addImage(std::move(image), "bench/atlas");
}

/// Keeps every quad the scene graph emits, so the raw batch draws exactly the same.
class QuadRecorder final : public eng::Renderer {
public:
    // Texture and blend mode are dropped: every sprite here uses the one atlas, so all quads can
    // go into a single batch.
    void drawTriangles(eng::Texture2D*, const eng::Vertex* v, int vertexCount, const int* idx, int indexCount,
                       eng::BlendMode) override {
        // Incoming indices count from 0 within each call, so they are shifted by the vertices
        // already stored: after one quad of four vertices, index 2 of the next becomes 6.
        const int base = int(vertices.size());
        for (int i = 0; i < vertexCount; ++i) {
            // The scene's y grows upwards and SDL's downwards, hence the flip: with the default
            // scale, y = 100 becomes 380.
            vertices.push_back(SDL_Vertex{{v[i].x * scaleX, outputHeight - v[i].y * scaleY},
                                          {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                          {v[i].u, v[i].v}});
        }
        for (int i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
    }
    void flush() override {}
    int getDrawCallCount() const override { return 0; }
    void resetDrawCallCount() override {}

    float scaleX = 1, scaleY = 1, outputHeight = 480;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

/// `upright`: unrotated, unmodulated sprites (the software fast path, unless `fastPath` is
/// off); otherwise every sprite is turned and faded a little, so both sides draw triangles.
void compare(benchmark::State& state, bool upright, bool fastPath) {
    eng::OffscreenCanvas canvas;
    canvas.renderer().setFastPathEnabled(fastPath);
    eng::Texture2D* atlas = atlasTexture();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    // Seeded anew on each call, so both upright benchmarks draw the same layout. The turned one
    // also takes an angle per sprite from this sequence, so its layout differs from the second
    // sprite on.
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<float> x(0, 800), y(0, 480), angle(0, 360);
    // Both ends are included, so the range is 0 to 63, one number for each frame of the atlas.
    std::uniform_int_distribution<int> frame(0, (kAtlasSide / kFrameSide) * (kAtlasSide / kFrameSide) - 1);
    const int perRow = kAtlasSide / kFrameSide;
    for (int i = 0; i < kSpriteCount; ++i) {
        const int f = frame(random);
        // Frame 10 is column 2, row 1, so its rectangle starts at (64, 32).
        eng::SpriteFrame* sf = eng::SpriteFrame::create(
            atlas, eng::Rect(float((f % perRow) * kFrameSide), float((f / perRow) * kFrameSide), kFrameSide, kFrameSide));
        eng::Sprite* s = eng::Sprite::createWithSpriteFrame(sf);
        // The fraction is cut off, so every sprite sits on whole coordinates.
        s->setPosition(float(int(x(random))), float(int(y(random))));
        if (!upright) {
            s->setRotation(angle(random));
            s->setOpacity(230);
        }
        root->addChild(s, i % 3);
    }

    QuadRecorder recorder;
    // Runs after all sprites are added, with no transform or fade from above, so the recorder
    // receives the final drawing order across the three z values.
    root->visit(recorder, eng::AffineTransform::identity(), 255);
    SDL_Renderer* sdl = canvas.renderer().getSdlRenderer();
    SDL_Texture* device = canvas.renderer().deviceTexture(atlas);

    using Clock = std::chrono::steady_clock;
    double sceneSeconds = 0, rawSeconds = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Reset each frame, so the reported number is the draw calls of the last frame and not a
        // sum over the iterations.
        canvas.renderer().resetDrawCallCount();
        canvas.render(root, kClear);
        drawCalls = canvas.renderer().getDrawCallCount();
        const auto t1 = Clock::now();
        SDL_SetRenderDrawColor(sdl, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, device, recorder.vertices.data(), int(recorder.vertices.size()),
                           recorder.indices.data(), int(recorder.indices.size()));
        // SDL may queue render commands, so the flush makes the batch run before t2 is taken;
        // without it the raw time could miss the drawing itself.
        SDL_RenderFlush(sdl);
        const auto t2 = Clock::now();
        // The benchmark's own time covers both halves of an iteration; only these two sums tell
        // the scene graph and the raw batch apart.
        sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    bench::reportDrawComparison(state, sceneSeconds, rawSeconds, drawCalls);
}

void BM_TurnedFadedSprites(benchmark::State& state) { compare(state, false, true); }
void BM_UprightSprites(benchmark::State& state) { compare(state, true, true); }
void BM_UprightSpritesNoFastPath(benchmark::State& state) { compare(state, true, false); }

BENCHMARK(BM_TurnedFadedSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UprightSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UprightSpritesNoFastPath)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
