#!/usr/bin/env bash
# A long paced window session with the autopilot playing (bench/paced_session), built in
# Release; without a display it gets a virtual one (Xvfb, where OpenGL is Mesa's llvmpipe).
#   ./scripts/paced-session.sh [MINUTES] [WIDTHxHEIGHT]      e.g. taskset -c 2,3 ./scripts/paced-session.sh 30 800x480
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-release}
./scripts/setup.sh test
BUILD_TARGET=paced_session ./scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_BENCH=ON
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
run=("$BUILD_DIR/bench/paced_session" "$@")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec env -u SDL_VIDEODRIVER "${run[@]}"
fi
exec env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 2560x1440x24" "${run[@]}"
