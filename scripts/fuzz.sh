#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz and runs each for a
# bounded time, seeded from the game's own files.
#   scripts/fuzz.sh [SECONDS]   seconds per target (default 60)
# Findings land in build-fuzz/findings/<target>/; the script fails when any target found one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh fuzz

seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
root=$(pwd)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRUNNER_FUZZ=ON -DRUNNER_SANITIZE=ON -DRUNNER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)"

# Seed files per target: the shipped assets plus the test fixtures of the same format.
seeds() {
  case "$1" in
    fuzz_tilemap)      ls assets/map/*.tmx tests/data/tilemap/*.tmx ;;
    fuzz_tileset)      ls assets/map/*.tsx tests/data/tilemap/*.tsx ;;
    fuzz_atlas)        find assets/animation assets/gamelayer assets/ui tests/data/render -name '*.plist' ;;
    fuzz_particles)    ls assets/lizi/*.plist tests/data/ui/*.plist ;;
    fuzz_font)         find assets tests/data -name '*.fnt' ;;
    fuzz_armature)     find assets tests/data -name '*.ExportJson' ;;
    fuzz_level)        ls assets/map/config/*.xml ;;
    fuzz_sound_config) find assets/sround/config tests/data/profile -name '*.xml' ;;
    fuzz_settings)     ls tests/data/robustness/settings/*.xml ;;
    fuzz_image)        find assets tests/data -name '*.png' -o -name '*.jpg' ;;
  esac
}

targets=(fuzz_tilemap fuzz_tileset fuzz_atlas fuzz_particles fuzz_font fuzz_armature fuzz_level
         fuzz_sound_config fuzz_settings fuzz_image)
mkdir -p "$build/tmp"
for t in "${targets[@]}"; do
  mkdir -p "$build/seeds/$t" "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  rm -f "$build/seeds/$t"/*
  seeds "$t" | while read -r f; do cp "$f" "$build/seeds/$t/"; done
done

run_one() {
  local t=$1
  # The writable corpus comes first: new inputs go there, the seeds stay as they are.
  TMPDIR="$root/$build/tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$root/$build/findings/$t/" "$root/$build/corpus/$t" "$root/$build/seeds/$t" \
    >"$root/$build/logs/$t.log" 2>&1 && echo "$t: clean" || echo "$t: FINDING (see $build/logs/$t.log)"
}
export -f run_one
export seconds build root
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}' | tee "$build/logs/summary.txt"
rm -rf "$build/tmp"
! grep -q FINDING "$build/logs/summary.txt"
