#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; results go as JSON to
# $BUILD_DIR/bench-results/<name>.json. Extra arguments go to every benchmark
# (for example --benchmark_filter=Run).
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-release}
./scripts/setup.sh test
./scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_BENCH=ON
results="$BUILD_DIR/bench-results"
mkdir -p "$results"
# No display or sound is needed: the game runs headless and drawing goes to offscreen surfaces.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for bench in "$BUILD_DIR"/bench/*_bench; do
  name=$(basename "$bench")
  echo "bench: $name"
  "$bench" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done
echo "bench: results in $results"
