#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; results go as JSON to
# $BUILD_DIR/bench-results/<name>.json. Extra arguments go to every benchmark
# (for example --benchmark_filter=Run). The two-core figures come from running it pinned:
# taskset -c 0,1 ./scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-release}
./scripts/setup.sh test
./scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_BENCH=ON
results="$BUILD_DIR/bench-results"
mkdir -p "$results"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# These draw in a real window on the display's renderer; without a display they get a virtual
# one (Xvfb, where OpenGL is Mesa's llvmpipe). The others run the game headless.
window_benches=" startup_bench window_draw_bench window_memory_bench screen_change_bench "
for bench in "$BUILD_DIR"/bench/*_bench; do
  name=$(basename "$bench")
  echo "bench: $name"
  run=("$bench" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@")
  if [[ "$window_benches" != *" $name "* ]]; then
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "${run[@]}"
  elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    env -u SDL_VIDEODRIVER "${run[@]}"
  else
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 2560x1440x24" "${run[@]}"
  fi
done
echo "bench: results in $results"
