"""Writes the segment maps assets/map/*.tmx and the level rings assets/map/config/gk0..5.xml.

Usage: make_levels.py ASSET_ROOT
Each segment below is the compact source of one map: terrain runs on the tile grid (columns,
heights in tiles), then props, enemies and chaser marks in units. Every segment starts and ends
on ground SEAM_GROUND tiles high. Running twice gives identical files.
After editing, run `runner --check-levels` (or the LevelCheck tests) to prove the levels passable.
"""
import os
import sys
import zlib

from tmx import HERO_HALF, SEAM_GROUND as G, T, Segment

GT = G * T  # top of seam ground, units


def seg(name, cols):
    return Segment(name, cols)


def segments():
    s = {}

    # ------------------------------------------------------------ the opening of every level
    # A calm run long enough that a player who presses nothing lasts over four seconds, then one
    # new control per segment. Each "xs" hint starts where its prompt shows: early enough that a
    # player who reacts 0.15 to 0.5 s later (and double-taps 0.15 to 0.45 s apart) clears the
    # hazard it names, which the checker's prompt-followers prove. It spans the hazard.
    a = seg("start", 64).ground(0, 64)
    a.coins(240, 880).arc(1180).coins(1500, 1980)
    s[a.name] = a

    # A pit one jump clears from anywhere in the followers' reach, and too wide to run over.
    a = seg("first_jump", 28).ground(0, 16).ground(22, 28)
    a.hint("jump", 368, GT, 336, 64).arc(480).coins(800, 860)
    s[a.name] = a

    # Twice as wide: one jump clears it only when timed to the edge, two taps from anywhere.
    a = seg("first_double", 36).ground(0, 14).ground(22, 36)
    a.hint("jump2", 280, GT, 424, 64).arc(420, double=True).coins(900, 1088)
    s[a.name] = a

    a = seg("first_flight", 50).ground(0, 12).ground(30, 40, G + 7).ground(40, 50)
    a.hint("fei", 32, GT, 928, 64).coins(428, 888, 330).coins(988, 1238, (G + 7) * T + HERO_HALF)
    a.mark(328, "fei")
    s[a.name] = a

    a = seg("rest", 25).ground(0, 25)
    a.coins(100, 300).arc(420).coins(720, 760).prop("dun", 600)
    s[a.name] = a

    # ------------------------------------------------------------ meadow: first pits and spikes
    a = seg("meadow_pits", 32).ground(0, 10).ground(14, 21).ground(26, 32)
    a.coins(80, 220).arc(250).coins(520, 620).arc(600).coins(900, 980)
    a
    s[a.name] = a

    a = seg("meadow_spikes", 32).ground(0, 32)
    a.enemy("dici", 360).enemy("dici", 720)
    a.arc(210).arc(570).coins(880, 960).prop("sj", 860)
    s[a.name] = a

    a = seg("meadow_hill", 40).ground(0, 22).block(10, 16, G, G + 2).ground(28, 40)
    a.coins(352, 480, GT + 64 + 42.5).arc(560).prop("dun", 940)
    a.enemy("fanqie", 1100).arc(980)
    s[a.name] = a

    # ------------------------------------------------------------ blocks: stairs, stones, towers, ledges
    a = seg("stairs_up", 40).ground(0, 40)
    # The last block is as low as the first: the chaser jumps it from the ground, where it stands.
    a.block(8, 12, G, G + 2).block(12, 16, G, G + 4).block(26, 29, G, G + 2)
    a.coins(272, 360, GT + 64 + 42.5).coins(400, 490, GT + 128 + 42.5).arc(640).coins(860, 900, GT + 64 + 42.5)
    s[a.name] = a

    a = seg("stone_row", 40).ground(0, 40)
    a.enemy("shitou", 420).enemy("shitou", 820).prop("citie", 1080)
    a.arc(300).arc(700).coins(1150, 1240)
    s[a.name] = a

    a = seg("towers", 40).ground(0, 21).block(12, 17, G, G + 5).ground(26, 40).block(29, 33, G + 4, G + 5)
    a.coins(420, 520, GT + 160 + 42.5).arc(600, double=True).coins(940, 1030, GT + 160 + 42.5)
    s[a.name] = a

    a = seg("ledges", 40).ground(0, 8).ground(8, 20, G + 2).ground(20, 26).ground(30, 40)
    a.enemy("shitou", 480).coins(300, 360, GT + 64 + 42.5).arc(560).arc(760)
    a
    s[a.name] = a

    # ------------------------------------------------------------ sky: birds, flowers and the long gap
    a = seg("birds_low", 40).ground(0, 40)
    a.enemy("brid", 700, GT + 40).enemy("brid", 1200, GT + 190)
    a.coins(200, 500).coins(900, 1100)
    s[a.name] = a

    a = seg("flowers", 40).ground(0, 40)
    a.enemy("shirenhua", 480).enemy("shirenhua", 960)
    a.arc(300, double=True).arc(780, double=True).coins(1180, 1240)
    s[a.name] = a

    a = seg("big_gap", 50).ground(0, 10).ground(33, 50)
    a.coins(340, 1000, 300).coins(1090, 1500).hint("fei", 100, GT, 956, 64).mark(200, "fei")
    s[a.name] = a

    a = seg("bird_flowers", 40).ground(0, 40)
    a.enemy("shirenhua", 420).enemy("brid", 900, GT + 50).enemy("dici", 1100).prop("sj", 700)
    a.arc(240, double=True).coins(640, 760)
    s[a.name] = a

    # ------------------------------------------------------------ bridges and traps
    a = seg("traps", 32).ground(0, 32)
    a.prop("xiangjiao", 300).prop("canger", 600).prop("sj", 800).coins(380, 540).coins(680, 760)
    a.hint("dj", 300, GT, 64, 64)
    s[a.name] = a

    a = seg("bridge_short", 40).ground(0, 12).bridge(12, 20).ground(20, 40)
    a.prop("canger", 200).arc(300).enemy("dici", 900).arc(760)
    s[a.name] = a

    a = seg("bridge_long", 50).ground(0, 14).bridge(14, 27).ground(27, 50)
    a.prop("bocai", 200).arc(330, double=True).enemy("fanqie", 1100).arc(960).mark(380, "fei")
    a.hint("jump2", 200, GT, 664, 64)
    s[a.name] = a

    # ------------------------------------------------------------ mushrooms and stones
    a = seg("mushroom_wall", 40).ground(0, 40).block(15, 20, G, G + 6)
    a.enemy("mogu", 380).coins(500, 560, GT + 192 + 42.5).arc(900).prop("jisu", 1150)
    a
    s[a.name] = a

    a = seg("stone_sky", 40).ground(0, 40)
    a.enemy("shitou", 400, GT + 220).enemy("shitou", 760, GT + 220).coins(340, 460, GT + 300)
    a.arc(600).prop("jisu", 1000).coins(1100, 1200).hint("jn", 1000, GT, 64, 64)
    s[a.name] = a

    a = seg("mush_pits", 40).ground(0, 14).ground(22, 40)
    a.enemy("mogu", 300).arc(200).coins(600, 700, 330).enemy("wawa", 950).arc(860, double=True)
    a
    s[a.name] = a

    # ------------------------------------------------------------ finale: everything, and the flag
    a = seg("finale", 50).ground(0, 12).bridge(12, 18).ground(18, 36).ground(40, 50)
    a.enemy("dici", 240).arc(120).arc(330, double=True).enemy("shitou", 800).enemy("brid", 1000, GT + 45)
    a.arc(680).enemy("wawa", 1400).arc(1050, double=True).prop("sj", 1450).victory(1500)
    a.hint("fei1", 1100, GT, 64, 64)
    s[a.name] = a

    # ------------------------------------------------------------ later families: hazards in pairs
    # From about half a minute in: two hazards close together, each one the player has met alone.
    a = seg("twin_pits", 40).ground(0, 8).ground(13, 22).ground(27, 40)
    a.arc(130).arc(580).coins(940, 1000).coins(1100, 1240)
    s[a.name] = a

    a = seg("spike_pit", 40).ground(0, 16).ground(22, 40)
    a.enemy("dici", 320).arc(170).arc(400).enemy("dici", 900).arc(760).coins(1050, 1240)
    s[a.name] = a

    a = seg("stone_steps", 40).ground(0, 40).block(26, 29, G, G + 2)
    a.enemy("dici", 400).arc(260).coins(500, 700).coins(860, 940, GT + 64 + 42.5).arc(720).enemy("dici", 1080).arc(960)
    s[a.name] = a

    a = seg("flower_pit", 40).ground(0, 14).ground(22, 40)
    a.enemy("shirenhua", 250).arc(120, double=True).enemy("dici", 1000).arc(870).coins(1150, 1240)
    s[a.name] = a

    # ------------------------------------------------------------ later families: gauntlets
    # From about 40 s in: three hazards in a row, a low bird between pits, high ledges over pits. None
    # needs flight: a segment that does costs the autopilot's planner many times more.
    a = seg("gauntlet", 50).ground(0, 10).ground(15, 30).ground(35, 50)
    a.arc(210).enemy("dici", 640).enemy("shirenhua", 860).arc(740, double=True)
    a.enemy("dici", 1300).arc(1170).coins(1400, 1560)
    s[a.name] = a

    a = seg("bird_pits", 48).ground(0, 10).ground(15, 26).ground(31, 48)
    a.arc(200).enemy("brid", 640, GT + 40).coins(540, 760).arc(700).enemy("dici", 1250).arc(1120).coins(1350, 1500)
    s[a.name] = a

    a = seg("high_ledges", 48).ground(0, 8).ground(12, 18, G + 2).ground(22, 28, G + 4).ground(33, 48)
    a.arc(160).arc(560).coins(720, 860, (G + 4) * T + HERO_HALF).arc(850).enemy("dici", 1300)
    a.arc(1180)
    s[a.name] = a

    a = seg("mush_gap", 48).ground(0, 12).ground(24, 48)
    a.enemy("mogu", 280).coins(420, 700, 360).enemy("shitou", 1000).arc(880).enemy("wawa", 1300).arc(1180)
    s[a.name] = a
    return s


# Level rings: the shared opening, then the level's own segments and, further along, the later
# families: pairs of hazards from 24 to 33 s in, gauntlets from 37 to 45 s in (at the start
# speed). After 64 to 73 s the ring comes round to the level's own segments: the level file's
# `opening` says how many first segments a run plays only once. Each segment of a ring is loaded
# when a run starts, so a longer ring makes that frame longer.
OPENING = ["start", "first_jump", "first_double", "first_flight"]
PAIRS = ["twin_pits", "spike_pit", "stone_steps", "flower_pit"]
GAUNTLETS = ["gauntlet", "bird_pits", "high_ledges", "mush_gap"]


def later(k):
    """The later families, each begun at its k-th segment, so the levels take them in turns."""
    pairs = PAIRS[k:] + PAIRS[:k]
    gauntlets = GAUNTLETS[k:] + GAUNTLETS[:k]
    return [*pairs, "rest", *gauntlets, "rest", *gauntlets[::-1]]


LEVELS = [
    [*OPENING, "meadow_pits", "meadow_spikes", "rest", "meadow_hill", "meadow_spikes", "meadow_pits", *later(0)],
    [*OPENING, "stairs_up", "stone_row", "rest", "towers", "ledges", "meadow_pits", *later(1)],
    [*OPENING, "birds_low", "flowers", "rest", "big_gap", "bird_flowers", "birds_low", *later(2)],
    [*OPENING, "traps", "bridge_short", "stone_row", "rest", "bridge_long", "meadow_spikes", *later(3)],
    [*OPENING, "mushroom_wall", "stone_sky", "rest", "ledges", "mush_pits", "towers", *later(0)],
    [*OPENING, "meadow_spikes", "flowers", "stairs_up", "rest", "big_gap", "bridge_long", "mush_pits", "finale",
     *later(2)],
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    map_dir = os.path.join(root, "map")
    os.makedirs(os.path.join(map_dir, "config"), exist_ok=True)
    segs = segments()
    for name, sg in sorted(segs.items()):
        # Seeded by name, so adding a segment leaves the others' decoration as it was.
        sg.write(os.path.join(map_dir, name + ".tmx"), seed=zlib.crc32(name.encode()))
    for n, ring in enumerate(LEVELS):
        assert ring[: len(OPENING)] == OPENING
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<level opening="{len(OPENING)}">']
        lines += [f"    <map>map/{name}.tmx</map>" for name in ring]
        lines.append("</level>")
        with open(os.path.join(map_dir, "config", f"gk{n}.xml"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
