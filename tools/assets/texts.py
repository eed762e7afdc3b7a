"""The one table of texts (texts.json): every word the player sees, in each language.

The image generators draw texts.t(key) in the language chosen with use(); the game's own texts
are written per language to text/strings.json, where the game reads them.
"""
import json
import os

_HERE = os.path.dirname(os.path.abspath(__file__))
STRINGS_FILE = "text/strings.json"

with open(os.path.join(_HERE, "texts.json"), encoding="utf-8") as _f:
    _TABLE = json.load(_f)

LANGUAGES = _TABLE["languages"]
DEFAULT = LANGUAGES[0]  # the game's own language: its files are the tree itself, not an overlay
_current = DEFAULT


def check():
    """Every entry in both sections has a non-empty text in every language; keys are unique."""
    gaps = []
    for section in ("game", "images"):
        for key, entry in _TABLE[section].items():
            gaps += [f"{section}/{key}: {lang}" for lang in LANGUAGES if not entry.get(lang)]
    shared = set(_TABLE["game"]) & set(_TABLE["images"])
    gaps += [f"key in both sections: {key}" for key in sorted(shared)]
    if gaps:
        raise SystemExit("texts.json has gaps:\n  " + "\n  ".join(gaps))


def use(lang):
    global _current
    if lang not in LANGUAGES:
        raise SystemExit(f"texts.json has no language {lang}")
    _current = lang


def current():
    return _current


def t(key):
    """The text under `key` in the current language."""
    for section in ("images", "game"):
        if key in _TABLE[section]:
            return _TABLE[section][key][_current]
    raise SystemExit(f"texts.json has no text {key}")


def write_strings(root):
    """The game's texts in the current language, as one JSON object, sorted by key."""
    texts = {key: entry[_current] for key, entry in sorted(_TABLE["game"].items())}
    path = os.path.join(root, STRINGS_FILE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(texts, out, ensure_ascii=False, indent=1, sort_keys=True)
        out.write("\n")
