#!/usr/bin/env bash
# Regenerates everything under assets/ from the generators in tools/assets/.
# Installs the generators' own tools first; the game's build and tests do not need them.
# Running it twice gives byte-identical files.
set -euo pipefail
cd "$(dirname "$0")/.."

GENERATOR_PACKAGES=(python3 python3-pil sox libsox-fmt-all fonts-wqy-microhei fonts-dejavu-core)
missing=()
for p in "${GENERATOR_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "make-assets: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's interpreter, which sees python3-pil; a user's own python may not.
PY=/usr/bin/python3
cd tools/assets
"$PY" make_images.py ../../assets
"$PY" make_armatures.py ../../assets
"$PY" make_sounds.py ../../assets
"$PY" make_icons.py ../../assets
echo "make-assets: done"
