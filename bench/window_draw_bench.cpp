// Drawing a run frame in a real window: the game's own renderer on the window's SDL renderer
// (OpenGL; under Xvfb that is Mesa's llvmpipe) against the least work SDL allows for the same
// picture drawn naively: the same visible triangles, all alpha-blended, one SDL_RenderGeometry
// call per texture. A frame's work is timed from its start until its pixels are done (a
// one-pixel read waits for the rasteriser); the present, the same for both, is left out. The
// scene's frames are also split into issuing them (scene graph, batching, SDL's calls) and the
// wait for the rasteriser after that, to show where the slow ones lose their time. Drawn back to
// back, frames find everything warm; the paced figures space them a step apart, as the window
// loop does. Each frame's processor time is taken too, the rasteriser's threads included: the
// work a frame costs, which other load on the cores inflates less than its time. The floor is
// what painting every pixel once costs: one full-screen opaque quad of the sky's texture,
// stretched as the sky is.
// Goals on two cores (taskset -c 0,1): at 1920 × 1080 median at most 3 ms and p99 at most 4 ms,
// at 800 × 480 at most 1 ms and 3 ms; at most 0.5 × the naive program at either size. Needs a display (./scripts/bench.sh starts Xvfb when there is none).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <thread>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "cli/Autopilot.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

constexpr double kRunMinutes = 0.5;  // the run frame is frozen this far into the first run
constexpr int kFrames = 400;         // frames timed each way
constexpr eng::Color4B kClear{0, 0, 0, 255};

/// The frame's visible triangles grouped by texture, in window pixels: the naive program's input.
class NaiveRecorder final : public eng::Renderer {
public:
    NaiveRecorder(eng::Size design, int pixelsWide, int pixelsHigh)
        : sx_(float(pixelsWide) / design.width), sy_(float(pixelsHigh) / design.height), h_(float(pixelsHigh)),
          design_(design) {}
    void drawTriangles(eng::Texture2D* texture, const eng::Vertex* v, int vertexCount, const int* idx, int indexCount,
                       eng::BlendMode) override {
        Batch& b = byTexture[texture];
        for (int t = 0; t + 2 < indexCount; t += 3) {
            if (std::max({idx[t], idx[t + 1], idx[t + 2]}) >= vertexCount) continue;
            const eng::Vertex* tri[3] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]]};
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (const eng::Vertex* p : tri) {
                minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
                minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
            }
            if (maxX <= 0 || minX >= design_.width || maxY <= 0 || minY >= design_.height) continue;
            for (const eng::Vertex* p : tri) {
                b.indices.push_back(int(b.vertices.size()));
                b.vertices.push_back(SDL_Vertex{{p->x * sx_, h_ - p->y * sy_},
                                                {p->color.r, p->color.g, p->color.b, p->color.a},
                                                {p->u, p->v}});
            }
        }
    }
    void flush() override {}
    int getDrawCallCount() const override { return int(byTexture.size()); }
    void resetDrawCallCount() override {}

    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::map<eng::Texture2D*, Batch> byTexture;

private:
    float sx_, sy_, h_;
    eng::Size design_;
};

/// Waits until the renderer has finished every pixel queued so far.
void finishPixels(SDL_Renderer* sdl) {
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

/// Processor time of the whole process (every thread) so far, in ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// The triangles' area in window pixels: the naive program's largest batch is the sky's.
double areaOf(const std::vector<SDL_Vertex>& v) {
    double area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const SDL_FPoint a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

void BM_WindowRunFrame(benchmark::State& state) {
    const bench::RawWindow window(int(state.range(0)), int(state.range(1)));
    if (window.error()) {
        state.SkipWithError(window.error());
        return;
    }
    SDL_Renderer* sdl = window.renderer();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    state.SetLabel(info.name);
    {
        bench::AutoplayedGame game(kRunMinutes);
        eng::Director& director = eng::Director::getInstance();
        while (!director.isEndRequested()) director.stepFrame(bench::kFrameSeconds);

        eng::SdlRenderer renderer(sdl, director.getWinSize());
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        NaiveRecorder naive(director.getWinSize(), w, h);
        director.drawScene(naive);
        std::vector<SDL_Texture*> devices;
        size_t triangles = 0;
        SDL_Texture* sky = nullptr;
        double skyArea = 0;
        for (auto& [texture, batch] : naive.byTexture) {
            SDL_Texture* device = texture ? renderer.deviceTexture(texture) : nullptr;
            devices.push_back(device);
            triangles += batch.indices.size() / 3;
            if (const double area = areaOf(batch.vertices); device && area > skyArea) sky = device, skyArea = area;
        }
        const float fw = float(w), fh = float(h);
        const SDL_Vertex screen[4] = {{{0, fh}, {255, 255, 255, 255}, {0, 1}},
                                      {{fw, fh}, {255, 255, 255, 255}, {1, 1}},
                                      {{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                      {{fw, 0}, {255, 255, 255, 255}, {1, 0}}};
        const int screenIndices[6] = {0, 1, 2, 2, 1, 3};
        auto drawFloor = [&] {
            SDL_SetTextureBlendMode(sky, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(sdl, sky, screen, 4, screenIndices, 6);
        };
        auto drawScene = [&] {
            renderer.resetDrawCallCount();
            renderer.beginFrame(kClear);
            director.drawScene(renderer);
        };
        auto drawNaive = [&] {
            SDL_SetRenderDrawColor(sdl, kClear.r, kClear.g, kClear.b, kClear.a);
            SDL_RenderClear(sdl);
            size_t i = 0;
            for (auto& [texture, batch] : naive.byTexture) {
                SDL_Texture* device = devices[i++];
                if (device) SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
                else SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(sdl, device, batch.vertices.data(), int(batch.vertices.size()),
                                   batch.indices.data(), int(batch.indices.size()));
            }
        };
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        double issued = 0, cpu = 0;  // the last frame's share before the wait for its pixels, its processor time
        auto timed = [&](auto&& draw) {
            const double c0 = processCpuMs();
            const auto t0 = Clock::now();
            draw();
            const auto t1 = Clock::now();
            finishPixels(sdl);
            const auto t2 = Clock::now();
            cpu = processCpuMs() - c0;
            SDL_RenderPresent(sdl);
            issued = ms(t1 - t0);
            return ms(t2 - t0);
        };
        for (int i = 0; i < 20; ++i) timed(drawScene), timed(drawNaive), timed(drawFloor);  // warm caches and uploads
        std::vector<double> scene, sceneIssue, raw, floor, sceneCpu, rawCpu, floorCpu;
        for (auto _ : state) {
            for (int i = 0; i < kFrames; ++i) {
                scene.push_back(timed(drawScene));
                sceneIssue.push_back(issued);
                sceneCpu.push_back(cpu);
                raw.push_back(timed(drawNaive));
                rawCpu.push_back(cpu);
                floor.push_back(timed(drawFloor));
                floorCpu.push_back(cpu);
            }
        }
        // The window loop sleeps to the next step between frames, so each of its frames starts
        // with the caches and the rasteriser's threads gone cold: timed that way as well.
        std::vector<double> pacedScene, pacedRaw;
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bench::kFrameSeconds));
        auto next = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            pacedScene.push_back(timed(drawScene));
            std::this_thread::sleep_until(next += step);
            pacedRaw.push_back(timed(drawNaive));
            std::this_thread::sleep_until(next += step);
        }
        const double pacedMedian = bench::percentile(pacedScene, 0.5), pacedRawMedian = bench::percentile(pacedRaw, 0.5);
        state.counters["paced_scene_median_ms"] = pacedMedian;
        state.counters["paced_scene_p99_ms"] = bench::percentile(pacedScene, 0.99);
        state.counters["paced_naive_median_ms"] = pacedRawMedian;
        state.counters["paced_ratio_median"] = pacedRawMedian > 0 ? pacedMedian / pacedRawMedian : 0;
        const double sceneMedian = bench::percentile(scene, 0.5), rawMedian = bench::percentile(raw, 0.5);
        state.counters["scene_median_ms"] = sceneMedian;
        state.counters["scene_p99_ms"] = bench::percentile(scene, 0.99);
        // Where the slow frames' time goes: issuing the frame, or the rasteriser's wait after it.
        std::vector<double> sceneWait(scene.size());
        for (size_t i = 0; i < scene.size(); ++i) sceneWait[i] = scene[i] - sceneIssue[i];
        state.counters["scene_issue_median_ms"] = bench::percentile(sceneIssue, 0.5);
        state.counters["scene_issue_p99_ms"] = bench::percentile(sceneIssue, 0.99);
        state.counters["scene_wait_p99_ms"] = bench::percentile(sceneWait, 0.99);
        state.counters["naive_median_ms"] = rawMedian;
        state.counters["naive_p99_ms"] = bench::percentile(raw, 0.99);
        state.counters["ratio_median"] = rawMedian > 0 ? sceneMedian / rawMedian : 0;
        state.counters["floor_median_ms"] = bench::percentile(floor, 0.5);
        const double sceneCpuMedian = bench::percentile(sceneCpu, 0.5), rawCpuMedian = bench::percentile(rawCpu, 0.5);
        state.counters["scene_cpu_median_ms"] = sceneCpuMedian;
        state.counters["naive_cpu_median_ms"] = rawCpuMedian;
        state.counters["floor_cpu_median_ms"] = bench::percentile(floorCpu, 0.5);
        state.counters["cpu_ratio_median"] = rawCpuMedian > 0 ? sceneCpuMedian / rawCpuMedian : 0;
        state.counters["draw_calls"] = renderer.getDrawCallCount();
        state.counters["naive_calls"] = double(naive.byTexture.size());
        state.counters["naive_triangles"] = double(triangles);
    }
    eng::Director::reset();
}
// The game's size and a large desktop window's: the fill grows with the output's pixels.
BENCHMARK(BM_WindowRunFrame)->Args({800, 480})->Args({1920, 1080})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
