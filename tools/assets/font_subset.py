"""Cuts the label font down to the characters the game can show.

The browser build has no system fonts, so it ships the CJK label font itself; whole, that font
is several megabytes. This keeps the glyphs of every character that appears in a string literal
of the game's code or in a text file of its assets, plus printable ASCII, Latin-1 and common
punctuation (so English texts and numbers always render). Run by the web build, so the cut
follows the texts as they change. The output is the same for the same inputs.
"""
import argparse
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ZH_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
CODE_FOLDERS = ("start", "app", "cli", "ui", "run", "profile", "actors", "world", "engine")
CODE_SUFFIXES = (".cpp", ".h")
ASSET_TEXT_SUFFIXES = (".xml", ".json", ".plist", ".txt", ".csv", ".strings", ".po")
ALWAYS = (
    [chr(c) for c in range(0x20, 0x7F)]          # printable ASCII
    + [chr(c) for c in range(0xA0, 0x100)]       # Latin-1
    + [chr(c) for c in range(0x2010, 0x2027)]    # dashes, quotes, ellipsis
    + [chr(c) for c in range(0x3000, 0x3020)]    # CJK punctuation
    + [chr(c) for c in range(0xFF01, 0xFF5F)]    # full-width forms
)
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def texts(root):
    """Yields every piece of text the game may draw."""
    for folder in CODE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(CODE_SUFFIXES):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        yield from STRING_LITERAL.findall(f.read())
    for base, _, files in os.walk(os.path.join(root, "assets")):
        for name in sorted(files):
            if name.endswith(ASSET_TEXT_SUFFIXES):
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    yield f.read()


def text_characters(root):
    chars = set()
    for text in texts(root):
        chars.update(c for c in text if c.isprintable() and not c.isspace())
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--out", required=True, help="the TrueType file to write")
    parser.add_argument("--font", default=ZH_FONT)
    args = parser.parse_args()

    font = TTCollection(args.font).fonts[0] if args.font.endswith(".ttc") else TTFont(args.font)
    cmap = font.getBestCmap()
    found = text_characters(args.root)
    wanted = found | set(ALWAYS)
    missing = sorted(c for c in found if ord(c) not in cmap)
    if missing:
        print("font_subset: the font has no glyph for " + "".join(missing), file=sys.stderr)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]  # keeps the copyright and licence names
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in wanted if ord(c) in cmap))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    # The source font's dates, not the time of the cut: the same inputs give the same bytes.
    font.recalcTimestamp = False
    font.save(args.out)
    print(f"font_subset: {len(wanted)} characters, {os.path.getsize(args.out)} bytes -> {args.out}")


if __name__ == "__main__":
    main()
