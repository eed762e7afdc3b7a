#!/usr/bin/env bash
# The level tools build with the game's own rules (`runner --print-rules`): what they make of
# them now must be the levels and the checker's fixture levels in the repository, so a rule
# changed in the game without the levels made again, or a tool drifting from the game, fails.
#   level-tools-test.sh SOURCE_DIR RUNNER
set -euo pipefail
src=$1 runner=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$runner" --print-rules >"$out/rules.json"
export RUNNER_RULES=$out/rules.json
python3 "$src/tools/levels/make_levels.py" "$out/levels/assets" >/dev/null
mkdir -p "$out/fixtures/assets/map"
cp "$src/assets/map/tiles.tsx" "$src/assets/map/tiles.png" "$out/fixtures/assets/map/"
python3 "$src/tools/levels/make_fixtures.py" "$out/fixtures" >/dev/null

bad=0
compare() {  # made-root, folder inside it
    local f
    while IFS= read -r f; do
        if ! cmp -s "$1/$f" "$src/$f"; then
            echo "$f is not what tools/levels makes of the game's rules: make it again (tools/levels/README.md)"
            bad=1
        fi
    done < <(cd "$1" && find "$2" -type f | sort)
}
compare "$out/levels" assets/map
compare "$out/fixtures" tests/data/levels/levels
exit $bad
