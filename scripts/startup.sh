#!/usr/bin/env bash
# Start-up as the player gets it: from the game's exec to its first presented frame of the main
# menu (the window's debug line for each new screen's first frame), less the loading screen's
# fixed second. Cold (the game's binary, the libraries it loads and its files dropped from the
# page cache first) and warm runs are taken in turn, each on a fresh profile. Goal: at most
# 150 ms beyond the second, cold, on two cores: taskset -c 0,1 ./scripts/startup.sh
# Builds in Release into $BUILD_DIR (default build-release); with no display it starts Xvfb.
#   RUNS   pairs of runs (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build-release}
if [ -z "${RUNNER_STARTUP_INSIDE:-}" ]; then
  BUILD_TARGET=runner ./scripts/build.sh -DCMAKE_BUILD_TYPE=Release >/dev/null
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    RUNNER_STARTUP_INSIDE=1 exec env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" "$0"
  fi
fi
exec python3 - "$BUILD_DIR/runner" "${RUNS:-5}" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

binary, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
MARK = "a new screen's first frame is presented"

def files():
    found = [binary]
    for line in subprocess.run(["ldd", binary], capture_output=True, text=True).stdout.splitlines():
        parts = line.split("=>")
        path = (parts[1] if len(parts) > 1 else parts[0]).split("(")[0].strip()
        if path.startswith("/"):
            found.append(path)
    for top in ("assets", os.path.join(os.path.dirname(binary), "fonts")):
        for folder, _, names in os.walk(top):
            found += [os.path.join(folder, n) for n in names]
    return found

def evict():
    for path in files():
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)

def once():
    env = dict(os.environ, RUNNER_LOG="debug", SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    with tempfile.TemporaryDirectory() as data:
        start = time.monotonic()
        game = subprocess.Popen([binary, "--data-dir", data, "--mute"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, env=env)
        seen, shown = 0, None
        for line in game.stderr:
            if MARK in line:
                seen += 1
                if seen == 2:  # the loading screen's, then the menu's
                    shown = time.monotonic()
                    break
        game.kill()
        game.wait()
    return None if shown is None else (shown - start) * 1000 - 1000

results = {"cold": [], "warm": []}
for _ in range(runs):
    for kind in ("cold", "warm"):
        if kind == "cold":
            evict()
        ms = once()
        if ms is None:
            sys.exit("startup: the main menu never came")
        results[kind].append(ms)
for kind, values in results.items():
    print(f"{kind}: median {statistics.median(values):.0f} ms beyond the fixed second "
          f"({min(values):.0f}-{max(values):.0f} over {len(values)} runs; goal 150)")
PY
