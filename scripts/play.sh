#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone and starts it. Arguments go
# to runner (see runner --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh play
# A fresh build folder leaves out the suite and the benchmarks, whose frameworks playing does
# not need; one that scripts/test.sh made keeps its settings.
args=()
[ -f build/CMakeCache.txt ] || args=(-DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF)
BUILD_TARGET=runner ./scripts/build.sh "${args[@]}"
# With no display the game plays itself headless (runner says so), on a profile of its own; a
# replay plays headless anyway, and what cannot play without one says how to run instead.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --replay"* ]]; then
  exec ./build/runner --autoplay "$@"
fi
exec ./build/runner "$@"
