#!/usr/bin/env bash
# Installs the Debian packages one task needs, only those missing; safe to run again.
#   scripts/setup.sh SET...   sets: play (build and play the game), test (build and run the
#                             suite and benchmarks), fuzz (scripts/fuzz.sh), sound
#                             (scripts/sound-check.sh), web (scripts/web.sh, test.sh --web)
# A new task adds its own set below: an array set_NAME, listing @OTHER to include another set.
set -euo pipefail

# Building the game and playing it: compiler, build tools, libraries, the label fonts and the
# cutter that keeps of the CJK one only what the game's texts use.
set_play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libvorbis-dev libstb-dev
  libtinyxml2-dev nlohmann-json3-dev zlib1g-dev libfontconfig-dev
  fonts-wqy-microhei fonts-dejavu-core python3-fonttools
)
# The suite and the benchmarks: their frameworks, a display server for the window tests and
# what reads a window's title and class, the map editor whose renderer opens our maps, the
# desktop-file and AppStream validators, man for the manual page's check.
set_test=(
  @play
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils man-db groff-base
  tiled
  desktop-file-utils appstream
)
# The fuzz targets: clang and its libFuzzer runtime.
set_fuzz=(@test clang libclang-rt-14-dev)
# The mix check (scripts/sound-check.sh): sox and ffmpeg's loudness filter analyse the recorded session.
set_sound=(@play sox ffmpeg)
# The browser build (scripts/web.sh) and its test: the compiler, its optimiser's parser, the
# font cutter, the site's compressor, the tools that unpack the libraries' source packages, the
# three browser engines and the virtual display two of them need.
set_web=(
  cmake ninja-build fonts-wqy-microhei
  emscripten node-acorn python3-fonttools python3-pil python3-brotli zopfli dpkg-dev
  chromium firefox-esr webkit2gtk-driver xvfb xauth
)
# node and npm may come from elsewhere than Debian; only a machine without them gets Debian's.
command -v node >/dev/null || set_web+=(nodejs)
command -v npm >/dev/null || set_web+=(npm)

[ $# -gt 0 ] || { echo "usage: scripts/setup.sh SET... (play, test, fuzz, sound, web)" >&2; exit 2; }

wanted=()
add_set() {
  declare -p "set_$1" >/dev/null 2>&1 || { echo "setup: no package set named $1" >&2; exit 2; }
  local -n set=set_$1
  for p in "${set[@]}"; do
    if [[ $p == @* ]]; then add_set "${p#@}"; else wanted+=("$p"); fi
  done
}
for name in "$@"; do add_set "$name"; done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
# Waits for another package manager run to finish instead of failing on its lock.
apt_get() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
