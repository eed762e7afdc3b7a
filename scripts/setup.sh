#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libtinyxml2-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth
)
# Used by the tests that check our maps open in the standard editor's renderer.
PACKAGES+=(tiled)
# scripts/fuzz.sh passes --fuzz: its targets need clang and clang's libFuzzer runtime.
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
