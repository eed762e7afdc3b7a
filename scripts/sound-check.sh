#!/usr/bin/env bash
# Measures the game's mix as a player hears it: window sessions whose sound SDL writes to a file
# (the disk audio driver), analysed with ffmpeg's EBU R128 meter and sox. No display or sound card
# is needed. Three sessions play at once, each on a fresh profile:
#   menu     the loading screen and the main menu, untouched
#   run      the autopilot playing (seed 1), from its first run on
#   effects  the same play with the music at 0
# The music's level in the run is the run's loudness less the effects' (as powers): the track gives
# way under the effects, which a session without them would not show.
#   scripts/sound-check.sh [SECONDS]   length of the played sessions (default 50; the menu's is 20)
# Fails unless: the run's integrated loudness is within 3 LU of the menu's, the music plays no more
# than 6 dB under the effects, the limiter holds under 0.1 % of the samples and none reaches full
# scale.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh sound

seconds=${1:-50}
menu_seconds=20
skip=6  # the loading screen and the menu before the autopilot's first run
build=${BUILD_DIR:-build}
args=()
[ -f "$build/CMakeCache.txt" ] || args=(-DCMAKE_BUILD_TYPE=Release -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF)
BUILD_DIR=$build BUILD_TARGET=runner ./scripts/build.sh "${args[@]}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
# The disk driver writes the mixed device buffer as raw samples, paced like a sound card.
# A session's profile holds only the player's levels, percent of music and of effects.
session() {
  local name=$1 frames=$2 music=$3 effects=$4
  shift 4
  mkdir -p "$work/$name-profile"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<settings>\n<entry key="runner.musicVolume">%d</entry>\n<entry key="runner.effectsVolume">%d</entry>\n</settings>\n' \
    "$music" "$effects" >"$work/$name-profile/settings.xml"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    "$build/runner" --frames "$frames" --data-dir "$work/$name-profile" "$@" >"$work/$name.log" 2>&1
}
session menu $((menu_seconds * 60)) 100 100 &
session run $((seconds * 60)) 100 100 --autoplay --seed 1 &
session effects $((seconds * 60)) 0 100 --autoplay --seed 1 &
wait

# Integrated loudness (LUFS) and true peak (dBFS) of a recording from second $2 on.
loudness() {
  ffmpeg -hide_banner -nostats -f s16le -ar "$rate" -ac 2 -ss "$2" -i "$work/$1.raw" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Integrated loudness:/ {section = "I"} /True peak:/ {section = "P"}
         section == "I" && $1 == "I:" {i = $2} section == "P" && $1 == "Peak:" {p = $2}
         END {print i, p}'
}
read -r menu_i menu_peak < <(loudness menu 0)
read -r run_i run_peak < <(loudness run "$skip")
read -r effects_i _ < <(loudness effects "$skip")

echo "sound-check: menu $menu_seconds s, run $seconds s ($(grep -c '^run ' "$work/run.log" || true) runs ended)"
echo "integrated loudness: menu $menu_i LUFS, run $run_i LUFS (true peak: menu $menu_peak dBFS, run $run_peak dBFS)"
sox -t raw -r "$rate" -e signed-integer -b 16 -c 2 "$work/run.raw" -n stats 2>&1 | grep -E 'Pk lev dB|RMS lev dB|Pk count'
/usr/bin/python3 - "$work/run.raw" "$menu_i" "$run_i" "$effects_i" <<'EOF'
import array, math, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
menu, run, effects = (float(v) for v in sys.argv[2:5])
rest = 10 ** (run / 10) - 10 ** (effects / 10)
music = 10 * math.log10(rest) if rest > 0 else -70.0
print(f"in the run: music {music:.1f} LUFS (the run less the effects), effects {effects:.1f} LUFS")
clipped = sum(1 for s in samples if s >= 32767 or s <= -32768)
# The limiter's ceiling is 0.89 of full scale; a sample held within 1 % of it is one it limited.
held = int(0.89 * 0.99 * 32768)
limited = sum(1 for s in samples if abs(s) >= held)
share = 100.0 * limited / max(1, len(samples))
print(f"full-scale samples {clipped}; at the limiter's ceiling {limited} of {len(samples)} ({share:.3f} %)")
checks = [
    (abs(run - menu) <= 3, f"the run is {run - menu:+.1f} LU from the menu (within 3)"),
    (music - effects >= -6, f"the music is {music - effects:+.1f} dB from the effects (no more than 6 under)"),
    (share < 0.1, f"the limiter holds {share:.3f} % of the samples (under 0.1 %)"),
    (clipped == 0, f"{clipped} samples at full scale (none)"),
]
failed = [text for ok, text in checks if not ok]
for ok, text in checks:
    print(("ok      " if ok else "FAILED  ") + text)
print("sound-check: " + ("ok" if not failed else "FAILED"))
sys.exit(0 if not failed else 1)
EOF
