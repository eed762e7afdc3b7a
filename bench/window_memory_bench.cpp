// The window's own share of memory: resident memory of an empty raw SDL window on the same
// renderer (created, cleared and presented, nothing else) against the same process once the
// game has launched in it and drawn the main menu and half a minute of a run. Goal: the
// game's share at most 25 MB. Between the two, the raw window draws a few triangles, so the
// part of the share any drawing program pays on this renderer is reported apart. Needs a
// display (./scripts/bench.sh starts Xvfb when there is none).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "engine/scene/Director.h"
#include "platform/sdl/HeapRelease.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindowSession.h"

namespace {

constexpr double kRunMinutes = 0.5;
constexpr int kEmptyFrames = 30;
constexpr eng::Color4B kClear{0, 0, 0, 255};

/// Draws one small textured triangle in each blend mode the game uses, a few frames each: what
/// any program pays on its first draws, whatever it draws (llvmpipe compiles its shaders with
/// LLVM then, which brings much of LLVM's code into memory).
void drawFirstTriangles(SDL_Renderer* sdl) {
    constexpr int kSide = 4;
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!texture) return;
    const std::vector<Uint8> white(kSide * kSide * 4, 255);
    SDL_UpdateTexture(texture, nullptr, white.data(), kSide * 4);
    const SDL_Vertex triangle[3] = {{{10, 10}, {255, 255, 255, 255}, {0, 0}},
                                    {{100, 10}, {255, 255, 255, 255}, {1, 0}},
                                    {{10, 100}, {255, 255, 255, 255}, {0, 1}}};
    for (const SDL_BlendMode mode : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE, SDL_BLENDMODE_ADD}) {
        SDL_SetTextureBlendMode(texture, mode);
        for (int i = 0; i < kEmptyFrames; ++i) {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderGeometry(sdl, texture, triangle, 3, nullptr, 0);
            SDL_RenderPresent(sdl);
        }
    }
    SDL_DestroyTexture(texture);
}

void BM_WindowMemoryShare(benchmark::State& state) {
    eng::returnLargeBlocksOnFree();  // as the window does at its start
    for (auto _ : state) {
        const bench::RawWindow window;
        if (window.error()) {
            state.SkipWithError(window.error());
            return;
        }
        SDL_Renderer* sdl = window.renderer();
        for (int i = 0; i < kEmptyFrames; ++i) {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderPresent(sdl);
        }
        const double empty = bench::residentMegabytes();
        drawFirstTriangles(sdl);
        const double drawing = bench::residentMegabytes();
        double withGame = 0;
        {
            bench::AutoplayedGame game(kRunMinutes);
            eng::Director& director = eng::Director::getInstance();
            eng::SdlRenderer renderer(sdl, director.getWinSize());
            // As the window holds textures: once, and only while drawn lately.
            renderer.setReleasePixelsAfterUpload(true);
            renderer.setUnloadIdleTextures(eng::SdlWindowSession::kIdleTextureFrames);
            while (!director.isEndRequested()) {
                director.stepFrame(bench::kFrameSeconds);
                renderer.beginFrame(kClear);
                director.drawScene(renderer);
                SDL_RenderPresent(sdl);
            }
            withGame = bench::residentMegabytes();
            eng::Director::reset();
        }
        state.counters["empty_window_mb"] = empty;
        state.counters["with_game_mb"] = withGame;
        state.counters["game_share_mb"] = withGame - empty;
        state.counters["drawing_window_mb"] = drawing;
        state.counters["share_over_drawing_mb"] = withGame - drawing;
    }
}
BENCHMARK(BM_WindowMemoryShare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
