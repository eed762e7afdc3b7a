#!/usr/bin/env bash
# Measures the game's mix: an autopiloted window session whose sound SDL writes to a file (the
# disk audio driver), analysed with sox. Reports the peak, the RMS, the samples at full scale and
# the loudness of the quietest and loudest tenths of a second. No display or sound card is needed.
#   scripts/sound-check.sh [SECONDS]   session length (default 40)
# Fails when any sample reached full scale or the quietest tenth of a second of the run is silent.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh sound

seconds=${1:-40}
build=${BUILD_DIR:-build}
args=()
[ -f "$build/CMakeCache.txt" ] || args=(-DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF)
BUILD_DIR=$build BUILD_TARGET=runner ./scripts/build.sh "${args[@]}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The disk driver writes the mixed device buffer as raw samples, paced like a sound card.
rate=44100
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" \
  "$build/runner" --autoplay --seed 1 --frames $((seconds * 60)) --data-dir "$work/profile" >"$work/play.log" 2>&1
raw=(-t raw -r "$rate" -e signed-integer -b 16 -c 2)

echo "sound-check: $seconds s of play, $(grep -c '^run ' "$work/play.log" || true) runs ended"
sox "${raw[@]}" "$work/mix.raw" -n stats 2>&1 | grep -E 'Pk lev dB|RMS lev dB|Pk count|Flat factor|Length s'
# Full-scale samples and the level of every tenth of a second, from the same file.
/usr/bin/python3 - "$work/mix.raw" "$rate" <<'EOF'
import array, math, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
rate = int(sys.argv[2])
clipped = sum(1 for s in samples if s >= 32767 or s <= -32768)
window = rate // 10 * 2
levels = []
for start in range(0, len(samples) - window + 1, window):
    part = samples[start:start + window]
    rms = math.sqrt(sum(s * s for s in part) / len(part)) / 32768
    levels.append(20 * math.log10(rms) if rms > 0 else -200.0)
# The first seconds are the loading screen and the menu; the run's own tenths show the music under the effects.
levels.sort()
pick = lambda q: levels[min(len(levels) - 1, int(q * len(levels)))]
print(f"full-scale samples {clipped}")
print(f"tenths of a second: quietest {levels[0]:.1f} dB, 5% {pick(0.05):.1f} dB, median {pick(0.5):.1f} dB, "
      f"95% {pick(0.95):.1f} dB, loudest {levels[-1]:.1f} dB")
ok = clipped == 0 and pick(0.05) > -60
print("sound-check: " + ("ok" if ok else "FAILED: clipped samples or silent stretches"))
sys.exit(0 if ok else 1)
EOF
