#!/usr/bin/env bash
# Fails when a source file includes a folder its layer may not see. The layers are read from
# the include-order block of docs/architecture.md, so the drawing and the check cannot drift:
# a folder may include engine/ and the folders listed below it; only the ones marked
# "+platform" may include platform/; engine/ includes only itself, platform/ only the engine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

order=$(awk '/^```include-order/{on=1; next} on && /^```/{exit} on && NF {print}' docs/architecture.md)
if [ -z "$order" ]; then
    echo "check-includes: no include-order block in docs/architecture.md" >&2
    exit 2
fi

folders=$(echo "$order" | awk '{print $1}')
# shellcheck disable=SC2086
files=$(find engine platform $folders -name '*.h' -o -name '*.cpp' | sort -u)
# shellcheck disable=SC2086
awk -v order="$order" '
BEGIN {
    n = split(order, lines, "\n")
    for (i = 1; i <= n; ++i) {
        split(lines[i], word, " ")
        folder[i] = word[1]; rank[word[1]] = n - i   # higher rank = higher layer
        platformOk[word[1]] = (lines[i] ~ /\+platform/)
        count = i
    }
    rank["platform/"] = -1; rank["engine/"] = -2
    folder[++count] = "platform/"; folder[++count] = "engine/"
    bad = 0
}
# The listed folder a path lives in: the longest one that prefixes it.
function home(path,    i, best) {
    best = ""
    for (i = 1; i <= count; ++i)
        if (index(path, folder[i]) == 1 && length(folder[i]) > length(best)) best = folder[i]
    return best
}
FNR == 1 { from = home(FILENAME) }
from != "" && /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    to = home(target)
    if (to == "" || to == from || to == "engine/") next
    ok = 0
    if (to == "platform/") ok = (from == "platform/") || platformOk[from]
    else if (from != "engine/" && from != "platform/") ok = rank[to] < rank[from]
    if (!ok) {
        printf "%s:%d: %s may not include %s (docs/architecture.md, include order)\n", FILENAME, FNR, from, target
        bad = 1
    }
}
END { exit bad }
' $files
