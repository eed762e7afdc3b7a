"""Writes the broken levels the checker's tests expect it to refuse, under tests/data/levels/.

Usage: make_fixtures.py REPO_ROOT
Each level breaks one rule and is otherwise sound: six flat segments around the broken one.
"""
import os
import shutil
import sys

from tmx import SEAM_GROUND as G, T, Segment

GT = G * T


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    out = os.path.join(root, "tests", "data", "levels", "levels")
    os.makedirs(out, exist_ok=True)
    for name in ("tiles.tsx", "tiles.png"):
        shutil.copy(os.path.join(root, "assets", "map", name), out)

    segs = {
        "flat": Segment("flat", 25).ground(0, 25),
        # A column of man-eating flowers higher than flight and a double jump above it reach.
        "flowers": Segment("flowers", 25).ground(0, 25),
        # A stone with no mark in front of it: the chaser runs into it.
        "stone": Segment("stone", 25).ground(0, 25).enemy("shitou", 500),
        # Ground two tiles higher at the right edge than the next segment's start.
        "high_end": Segment("high_end", 25).ground(0, 15).ground(15, 25, G + 2),
        # Ground two tiles higher at the left edge, after a segment that ends as high.
        "high_start": Segment("high_start", 25).ground(0, 10, G + 2).ground(10, 25),
        # A tile drawn where no cell is.
        "stray_tile": Segment("stray_tile", 25).ground(0, 25),
        # Spikes a second into the run: a player who presses nothing dies before looking around.
        "hasty": Segment("hasty", 25).ground(0, 25).enemy("dici", 700),
        # A double-jump prompt over a second before its pit: its followers come down short of it.
        "early_prompt": Segment("early_prompt", 96).ground(0, 80).ground(88, 96).hint("jump2", 1960, GT, 900, 64),
    }
    for k in range(12):
        segs["flowers"].enemy("shirenhua", 500, GT + 40 + 80 * k)
    for name, sg in segs.items():
        # Chaser marks only where the chaser would otherwise be the fault.
        sg.write(os.path.join(out, name + ".tmx"), seed=0, plan=name == "early_prompt")
    path = os.path.join(out, "stray_tile.tmx")
    text = open(path, encoding="utf-8").read()
    first_row = "0," * 24 + "0,"
    text = text.replace(first_row, "1," + "0," * 24, 1)
    open(path, "w", encoding="utf-8").write(text)

    levels = {
        "flowers": "flowers", "stone": "stone", "seam": "high_end",
        "stray": "stray_tile", "missing": "nothing", "hasty": "hasty", "early": "early_prompt",
    }
    rings = {level: [broken] + ["flat"] * 5 for level, broken in levels.items()}
    # Every seam of the first lap meets; the later laps' seam, from the last segment to the
    # first after the opening, does not.
    rings["lap_seam"] = ["flat", "flat", "flat", "high_end", "high_start", "flat"]
    for level, ring in rings.items():
        opening = ' opening="4"' if level == "lap_seam" else ""
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<level{opening}>"]
        lines += [f"    <map>levels/{n}.tmx</map>" for n in ring]
        lines.append("</level>")
        with open(os.path.join(out, level + ".xml"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
