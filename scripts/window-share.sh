#!/usr/bin/env bash
# The window's memory share, process against process: resident memory of the game playing
# itself in a window, sampled a minute after its exec (its run starts a few seconds in),
# against a separate empty raw SDL window process on the same renderer, sampled the same way.
# Goal: the difference at most 25 MB. Builds in Release into $BUILD_DIR (default
# build-release); with no display it starts Xvfb. Two cores: taskset -c 0,1 ./scripts/window-share.sh
#   SAMPLE_SECONDS   when to sample after exec (default 63)
#   RUNS             pairs of processes, taken in turn (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-release}
if [ -z "${RUNNER_SHARE_INSIDE:-}" ]; then
  for target in runner empty_window; do
    BUILD_TARGET=$target ./scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_BENCH=ON >/dev/null
  done
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    RUNNER_SHARE_INSIDE=1 exec env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" "$0"
  fi
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
sample=${SAMPLE_SECONDS:-63}
measure() {
  # Resident kB of a process started now, `sample` seconds after its exec.
  "$@" >/dev/null 2>&1 &
  local pid=$! rss
  sleep "$sample"
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$rss"
}
for _ in $(seq "${RUNS:-1}"); do
  empty=$(measure "$BUILD_DIR/bench/empty_window" $((sample + 5)))
  game=$(measure "$BUILD_DIR/runner" --autoplay --mute)
  awk -v e="$empty" -v g="$game" 'BEGIN { printf "empty window %.1f MB, game %.1f MB, share %.1f MB (goal 25)\n", e / 1024, g / 1024, (g - e) / 1024 }'
done
