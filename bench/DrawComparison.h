#pragma once
#include <benchmark/benchmark.h>

namespace bench {

/// Reports a scene-graph draw against the raw batch of the same triangles, per frame.
inline void reportDrawComparison(benchmark::State& state, double sceneSeconds, double rawSeconds, int drawCalls) {
    const double frames = double(state.iterations());
    state.counters["scene_ms"] = sceneSeconds / frames * 1e3;
    state.counters["raw_ms"] = rawSeconds / frames * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? sceneSeconds / rawSeconds : 0;
    state.counters["draw_calls"] = drawCalls;
}

}  // namespace bench
