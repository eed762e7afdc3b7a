"""Draws the armature parts and writes the armature data files (format: docs/formats.md).

Usage: make_armatures.py ASSET_ROOT
Each data file lists one atlas beside it; part frames carry the armature's prefix so they never
clash with the screens' frames. Skeleton origins: the hero and the chaser stand centred on their
85 × 85 collision box (feet at y = -42); enemies are drawn at their nominal size around the origin.
"""
import json
import math
import os
import shutil
import sys

from PIL import Image

import art
import icons as I
from art import OUTLINE, WHITE, Pen, darker, lighter, rgba, star_points
from atlas import Frame, write_atlas
from pets import PET_MOVEMENTS, PET_PORTRAITS

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
FPS = 60


# ---------------------------------------------------------------- drawing the parts
def head_img(skin, hair, style, dizzy=False, zoom=1):
    p = Pen(46, 44, zoom=zoom)
    cx, cy, r = 23, 24, 18
    p.circle(cx, cy, r, fill=skin, width=2.4)
    if style == "hero":
        p.poly([(6, 20), (10, 6), (22, 2), (36, 5), (41, 18), (33, 12), (24, 15), (15, 11)], fill=hair, width=2.2)
    elif style == "doubi":
        for k in range(5):
            p.poly([(9 + k * 7, 14), (12 + k * 7, 1 + (k % 2) * 3), (16 + k * 7, 14)], fill=hair, width=2)
    else:  # bandit: headscarf and a mask over the eyes
        p.poly([(5, 20), (8, 7), (23, 3), (38, 7), (41, 20)], fill=hair, width=2.2)
        p.circle(41, 12, 4, fill=hair, width=2)
        p.rrect((8, 19, 39, 28), 4, fill=(40, 40, 50, 255), width=1.6)
        for k in range(7):
            p.circle(13 + k * 3.5, 36, 0.9, fill=(90, 70, 60, 255), width=0)
    ex = [17, 30]
    if dizzy:
        for x in ex:
            p.line([(x - 3, 21), (x + 3, 27)], fill=WHITE if style == "bandit" else OUTLINE, width=2)
            p.line([(x + 3, 21), (x - 3, 27)], fill=WHITE if style == "bandit" else OUTLINE, width=2)
        p.ellipse((19, 31, 27, 37), fill=OUTLINE, width=0)
    else:
        for x in ex:
            col = WHITE if style == "bandit" else OUTLINE
            p.ellipse((x - 2.6, 21, x + 2.6, 28), fill=col, width=0)
            if style != "bandit":
                p.circle(x - 0.8, 23, 1.1, fill=WHITE, width=0)
        p.arc((18, 27, 29, 36), 20, 160, fill=OUTLINE, width=1.8)
        if style != "bandit":
            p.ellipse((9, 28, 14, 32), fill=(255, 120, 140, 150), width=0)
            p.ellipse((33, 28, 38, 32), fill=(255, 120, 140, 150), width=0)
    return p.done()


def torso_img(main, trim, w=30, h=30, belt=None):
    p = Pen(w, h)
    p.gradient((2, 2, w - 2, h - 2), rgba(lighter(main, 0.25)), rgba(main), r=8, width=2.4)
    p.rect((w / 2 - 1.5, 4, w / 2 + 1.5, h - 4), rgba(trim))
    if belt:
        p.rect((3, h - 9, w - 3, h - 5), rgba(belt))
    return p.done()


def limb_img(cloth, end, w=12, h=24):
    p = Pen(w, h)
    p.rrect((1.5, 1.5, w - 1.5, h - 5), 4, fill=rgba(cloth), width=2)
    p.ellipse((0.5, h - 10, w - 0.5, h - 0.5), fill=rgba(end), width=2)
    return p.done()


def sheep_img():
    p = Pen(64, 54)
    for dx, dy in ((-14, -6), (0, -10), (14, -6), (-16, 6), (0, 8), (16, 6)):
        p.circle(32 + dx, 28 + dy, 12, fill=(250, 250, 245, 255), width=2)
    p.ellipse((10, 16, 54, 42), fill=(250, 250, 245, 255), width=0)
    for x in (20, 42):
        p.rrect((x - 3, 40, x + 3, 53), 2, fill=(70, 60, 60, 255), width=1.4)
    p.ellipse((44, 12, 62, 32), fill=(80, 70, 70, 255), width=2)
    p.circle(56, 19, 2, fill=WHITE, width=0)
    return p.done()


def sack_img():
    p = Pen(26, 30)
    p.ellipse((2, 6, 24, 29), fill=(200, 160, 100, 255), width=2.2)
    p.rrect((8, 1, 18, 9), 3, fill=(170, 130, 80, 255), width=1.8)
    p.text(13, 19, "$", 11, fill=(120, 80, 40, 255), stroke=(200, 160, 100, 255), sw=0.5, kind="digit")
    return p.done()


def drops_img():
    p = Pen(60, 40)
    for x, y in ((10, 12), (26, 6), (44, 14), (52, 28), (18, 28)):
        p.poly([(x, y - 7), (x + 4, y + 2), (x, y + 6), (x - 4, y + 2)], fill=(110, 190, 255, 255), width=1.6)
    return p.done()


def stars_img():
    p = Pen(50, 22)
    for x in (8, 25, 42):
        p.poly(star_points(x, 11, 8, 3.5), fill=(255, 230, 60, 255), width=1.4)
    return p.done()


def fx_img(kind):
    s = 120
    p = Pen(s, s)
    c = s / 2
    if kind == "shield":
        p.circle(c, c, 56, fill=(120, 200, 255, 70), outline=(150, 220, 255, 230), width=3)
        p.arc((c - 48, c - 48, c + 48, c + 48), 200, 250, fill=(255, 255, 255, 200), width=4)
    elif kind == "magnet":
        for r in (30, 42, 54):
            p.arc((c - r, c - r, c + r, c + r), 300, 60, fill=(255, 80, 80, 190), width=3)
            p.arc((c - r, c - r, c + r, c + r), 120, 240, fill=(255, 80, 80, 190), width=3)
    elif kind == "dash":
        for k, y in enumerate((30, 46, 62, 78, 94)):
            p.line([(4 + (k % 2) * 8, y), (44 + (k % 3) * 6, y)], fill=(255, 255, 255, 200), width=4)
        p.poly([(40, 60), (70, 30), (64, 52), (90, 48), (58, 90), (64, 66)], fill=(255, 200, 40, 220), width=2)
    else:  # skill glow
        p.circle(c, c, 56, fill=(255, 220, 80, 60), width=0)
        for a in range(0, 360, 30):
            x, y = c + math.cos(math.radians(a)) * 50, c + math.sin(math.radians(a)) * 50
            p.poly(star_points(x, y, 7, 3, n=4), fill=(255, 240, 140, 230), width=0)
        p.circle(c, c, 40, fill=None, outline=(255, 230, 90, 200), width=3)
    return p.done()


def enemy_imgs():
    out = {}
    # spikes 66 × 48
    p = Pen(66, 48)
    p.rrect((2, 36, 64, 46), 3, fill=(120, 120, 130, 255), width=2)
    for k in range(5):
        x = 7 + k * 13
        p.poly([(x - 6, 37), (x, 4), (x + 6, 37)], fill=(220, 226, 236, 255), width=2)
        p.line([(x - 2, 30), (x, 12)], fill=WHITE, width=1.2)
    out["dici"] = p.done()
    # bird 106 × 75 (body; the wing is its own bone)
    p = Pen(106, 75)
    p.poly([(12, 34), (0, 24), (2, 44)], fill=(200, 60, 40, 255), width=2)
    p.gradient((10, 14, 84, 66), (255, 150, 90, 255), (230, 80, 40, 255), shape="ellipse", width=2.4)
    p.ellipse((30, 34, 74, 62), fill=(255, 220, 170, 255), width=0)
    p.poly([(80, 34), (104, 42), (80, 50)], fill=(255, 200, 40, 255), width=2)
    p.circle(70, 30, 8, fill=WHITE, width=2)
    p.circle(72, 31, 3.5, fill=OUTLINE, width=0)
    p.line([(60, 19), (76, 24)], fill=OUTLINE, width=3)
    # mirrored: enemies face the hero, who runs in from the left
    out["brid"] = p.done().transpose(Image.FLIP_LEFT_RIGHT)
    p = Pen(46, 34)
    p.poly([(4, 30), (20, 2), (44, 6), (34, 20), (42, 22), (26, 32)], fill=(240, 120, 60, 255), width=2.2)
    out["wing"] = p.done().transpose(Image.FLIP_LEFT_RIGHT)
    # tomato 86 × 85
    p = Pen(86, 85)
    p.gradient((4, 12, 82, 83), (255, 110, 90, 255), (210, 30, 30, 255), shape="ellipse", width=2.6)
    p.poly(star_points(43, 15, 16, 6, n=5, rot=90), fill=(80, 170, 60, 255), width=2)
    p.ellipse((14, 24, 32, 40), fill=(255, 255, 255, 110), width=0)
    for x in (30, 56):
        p.circle(x, 46, 7, fill=WHITE, width=2)
        p.circle(x + 1, 47, 3.4, fill=OUTLINE, width=0)
    p.line([(22, 34), (36, 39)], fill=OUTLINE, width=3)
    p.line([(64, 34), (50, 39)], fill=OUTLINE, width=3)
    p.arc((32, 56, 54, 70), 200, 340, fill=OUTLINE, width=2.4)
    out["fanqie"] = p.done()
    # man-eating flower 122 × 129
    p = Pen(122, 129)
    p.rrect((55, 70, 67, 127), 5, fill=(70, 160, 60, 255), width=2.2)
    for sx in (-1, 1):
        p.ellipse((61 + sx * 8 - 24, 96, 61 + sx * 8 + 24, 114), fill=(90, 190, 70, 255), width=2)
    for a in range(0, 360, 40):
        x, y = 61 + math.cos(math.radians(a)) * 38, 44 + math.sin(math.radians(a)) * 34
        p.circle(x, y, 17, fill=(230, 60, 160, 255), width=2.2)
    p.circle(61, 44, 34, fill=(250, 110, 190, 255), width=2.4)
    p.ellipse((34, 36, 88, 70), fill=(120, 20, 50, 255), width=2.4)
    for k in range(6):
        x = 40 + k * 8.5
        p.poly([(x, 37), (x + 4, 47), (x + 8, 37)], fill=WHITE, width=1.2)
        p.poly([(x, 69), (x + 4, 60), (x + 8, 69)], fill=WHITE, width=1.2)
    for x in (47, 75):
        p.circle(x, 26, 6, fill=WHITE, width=1.8)
        p.circle(x, 27, 2.8, fill=OUTLINE, width=0)
    out["shirenhua"] = p.done()
    # frog 34 × 54
    p = Pen(34, 54)
    p.ellipse((2, 18, 32, 52), fill=(100, 200, 80, 255), width=2.2)
    p.ellipse((8, 30, 26, 50), fill=(200, 240, 160, 255), width=0)
    for x in (9, 25):
        p.circle(x, 14, 7, fill=(100, 200, 80, 255), width=2)
        p.circle(x, 14, 3.5, fill=WHITE, width=0)
        p.circle(x, 14.5, 1.8, fill=OUTLINE, width=0)
    p.arc((9, 18, 25, 30), 20, 160, fill=OUTLINE, width=1.8)
    out["wawa"] = p.done()
    # mushroom 80 × 65
    p = Pen(80, 65)
    p.rrect((26, 30, 54, 63), 10, fill=(255, 240, 220, 255), width=2.4)
    p.gradient((2, 2, 78, 42), (255, 120, 100, 255), (220, 40, 40, 255), shape="ellipse", width=2.6)
    for x, y, r in ((20, 16, 6), (42, 10, 5), (60, 20, 7)):
        p.circle(x, y, r, fill=WHITE, width=0)
    for x in (34, 46):
        p.circle(x, 48, 2.6, fill=OUTLINE, width=0)
    out["mogu"] = p.done()
    # stone 77 × 70
    p = Pen(77, 70)
    p.poly([(6, 68), (2, 40), (14, 12), (40, 2), (64, 10), (75, 38), (72, 68)], fill=(170, 176, 188, 255), width=2.6)
    p.poly([(14, 30), (24, 14), (40, 8), (36, 22)], fill=(214, 220, 230, 255), width=0)
    p.line([(44, 30), (54, 42), (50, 56)], fill=(110, 116, 130, 255), width=2)
    for x in (28, 50):
        p.ellipse((x - 3, 38, x + 3, 46), fill=OUTLINE, width=0)
    p.line([(22, 32), (32, 36)], fill=OUTLINE, width=2.4)
    p.line([(56, 32), (46, 36)], fill=OUTLINE, width=2.4)
    out["shitou"] = p.done()
    # puff of smoke
    p = Pen(110, 90)
    for dx, dy, r in ((-26, 8, 22), (24, 10, 22), (0, -12, 28), (0, 16, 24), (-12, -4, 20), (16, -6, 20)):
        p.circle(55 + dx, 45 + dy, r, fill=(250, 250, 250, 235), outline=(190, 190, 200, 255), width=2)
    for x, y in ((20, 14), (92, 20), (86, 78)):
        p.poly(star_points(x, y, 9, 4), fill=(255, 230, 60, 255), width=1.4)
    out["yan"] = p.done()
    return out


# ---------------------------------------------------------------- building armature data
def kf(frame, **v):
    d = {"frame": frame}
    d.update(v)
    return d


def cycle(length, values, key):
    """Evenly spaced keyframes through `values`, returning to the first at the end."""
    n = len(values)
    out = [kf(round(i * (length - 1) / n), **{key: values[i]}) for i in range(n)]
    out.append(kf(length - 1, **{key: values[0]}))
    return out


def mv(name, length, loop, bones, tween=4):
    return {"name": name, "length": length, "loop": loop, "tweenIn": tween, "bones": bones}


def humanoid_bones(prefix, extra_body_displays=(), sack=False, big=False):
    s = 1.12 if big else 1.0
    bones = [
        {"name": "body", "x": 0, "y": -8 * s, "z": 3,
         "displays": [{"frame": f"{prefix}_torso.png"}] + [{"frame": f} for f in extra_body_displays]},
        {"name": "legL", "parent": "body", "x": -7 * s, "y": -10 * s, "z": 1,
         "displays": [{"frame": f"{prefix}_leg.png", "anchorX": 0.5, "anchorY": 0.88}]},
        {"name": "legR", "parent": "body", "x": 7 * s, "y": -10 * s, "z": 2,
         "displays": [{"frame": f"{prefix}_leg.png", "anchorX": 0.5, "anchorY": 0.88}]},
        {"name": "armL", "parent": "body", "x": -14 * s, "y": 8 * s, "z": 0,
         "displays": [{"frame": f"{prefix}_arm.png", "anchorX": 0.5, "anchorY": 0.88}]},
        {"name": "head", "parent": "body", "x": 0, "y": 28 * s, "z": 5,
         "displays": [{"frame": f"{prefix}_head.png"}, {"frame": f"{prefix}_head_dizzy.png"}]},
        {"name": "armR", "parent": "body", "x": 14 * s, "y": 8 * s, "z": 6,
         "displays": [{"frame": f"{prefix}_arm.png", "anchorX": 0.5, "anchorY": 0.88}]},
    ]
    if sack:
        bones.append({"name": "sack", "parent": "body", "x": -16 * s, "y": 4 * s, "z": -1,
                      "displays": [{"frame": f"{prefix}_sack.png"}]})
    bones.append({"name": "fx", "parent": "body", "x": 0, "y": 50 * s, "z": 9,
                  "displays": [{"frame": f"{prefix}_stars.png"}, {"frame": f"{prefix}_drops.png"}]})
    return bones


def hide_fx(length):
    """The effect bone shows nothing for the whole movement."""
    return [kf(0, display=-1), kf(length - 1, display=-1)]


def run_cycle(length=30, lean=-8):
    h = length // 2
    return {
        "body": [kf(0, y=-8, rotation=lean), kf(h // 2, y=-5, rotation=lean), kf(h, y=-8, rotation=lean),
                 kf(h + h // 2, y=-5, rotation=lean), kf(length - 1, y=-8, rotation=lean)],
        "legL": cycle(length, [-40, 40], "rotation"),
        "legR": cycle(length, [40, -40], "rotation"),
        "armL": cycle(length, [45, -45], "rotation"),
        "armR": cycle(length, [-45, 45], "rotation"),
        "head": [kf(0, display=0, rotation=0)],
        "fx": hide_fx(length),
    }


def role_movements(skill_event=True):
    m = []
    m.append(mv("run", 30, True, run_cycle()))
    m.append(mv("jump", 20, False, {
        "body": [kf(0, y=-8, rotation=0), kf(8, y=-4, rotation=-10), kf(19, y=-6, rotation=-5)],
        "legL": [kf(0, rotation=0), kf(8, rotation=-60), kf(19, rotation=-40)],
        "legR": [kf(0, rotation=0), kf(8, rotation=30), kf(19, rotation=20)],
        "armL": [kf(0, rotation=0), kf(8, rotation=150), kf(19, rotation=140)],
        "armR": [kf(0, rotation=0), kf(8, rotation=-150), kf(19, rotation=-140)],
        "head": [kf(0, display=0)], "fx": hide_fx(20)}))
    # the second jump is a forward roll: the head leads, towards where the figure runs
    m.append(mv("jump2", 24, False, {
        "body": [kf(0, y=-4, rotation=0), kf(22, y=-4, rotation=360), kf(23, y=-6, rotation=360)],
        "legL": [kf(0, rotation=-70), kf(20, rotation=-70), kf(23, rotation=-30)],
        "legR": [kf(0, rotation=-50), kf(20, rotation=-50), kf(23, rotation=10)],
        "armL": [kf(0, rotation=60), kf(20, rotation=60), kf(23, rotation=120)],
        "armR": [kf(0, rotation=-60), kf(20, rotation=-60), kf(23, rotation=-120)],
        "head": [kf(0, display=0)], "fx": hide_fx(24)}, tween=2))
    m.append(mv("fei", 20, True, {
        "body": [kf(0, y=-6, rotation=-25), kf(10, y=-2, rotation=-25), kf(19, y=-6, rotation=-25)],
        "legL": [kf(0, rotation=-50), kf(10, rotation=-40), kf(19, rotation=-50)],
        "legR": [kf(0, rotation=-30), kf(10, rotation=-20), kf(19, rotation=-30)],
        "armL": cycle(20, [100, 150], "rotation"),
        "armR": cycle(20, [-100, -150], "rotation"),
        "head": [kf(0, display=0, rotation=15)], "fx": hide_fx(20)}))
    m.append(mv("jiangluo", 20, True, {
        "body": [kf(0, y=-8, rotation=5)],
        "legL": cycle(20, [-20, 10], "rotation"),
        "legR": cycle(20, [20, -10], "rotation"),
        "armL": cycle(20, [150, 120], "rotation"),
        "armR": cycle(20, [-150, -120], "rotation"),
        "head": [kf(0, display=0, rotation=-5)], "fx": hide_fx(20)}))
    m.append(mv("diudaoju", 24, False, {
        "body": [kf(0, y=-8, rotation=10), kf(12, y=-8, rotation=-15), kf(23, y=-8, rotation=-5)],
        "legL": [kf(0, rotation=-20), kf(23, rotation=-10)],
        "legR": [kf(0, rotation=20), kf(23, rotation=10)],
        "armL": [kf(0, rotation=20)],
        "armR": [kf(0, rotation=160), kf(10, rotation=170), kf(14, rotation=-60, event="diudaoju"),
                 kf(23, rotation=-40)],
        "head": [kf(0, display=0)], "fx": hide_fx(24)}, tween=2))
    m.append(mv("siwang", 40, False, {
        "body": [kf(0, y=-8, rotation=0), kf(16, y=-30, rotation=-90), kf(39, y=-30, rotation=-90)],
        "legL": [kf(0, rotation=0), kf(16, rotation=-20)],
        "legR": [kf(0, rotation=0), kf(16, rotation=15)],
        "armL": [kf(0, rotation=0), kf(16, rotation=80)],
        "armR": [kf(0, rotation=0), kf(16, rotation=-100)],
        "head": [kf(0, display=1)],
        "fx": [kf(0, display=0, rotation=0, y=50), kf(39, display=0, rotation=360, y=50)]}, tween=0))
    jineng_armR = [kf(0, rotation=0), kf(10, rotation=-170), kf(40, rotation=-170), kf(59, rotation=-30)]
    if skill_event:
        jineng_armR.insert(3, kf(50, rotation=-120, event="yang"))
    m.append(mv("jineng", 60, False, {
        "body": [kf(0, y=-8, rotation=0, scaleX=1, scaleY=1), kf(10, y=-6, scaleX=1.08, scaleY=1.08),
                 kf(40, y=-6, scaleX=1.08, scaleY=1.08), kf(59, y=-8, scaleX=1, scaleY=1)],
        "legL": [kf(0, rotation=-15)], "legR": [kf(0, rotation=15)],
        "armL": [kf(0, rotation=0), kf(10, rotation=170), kf(40, rotation=170), kf(59, rotation=30)],
        "armR": jineng_armR,
        "head": [kf(0, display=0)],
        "fx": [kf(0, display=0, y=56, scaleX=0.5, scaleY=0.5), kf(20, display=0, scaleX=1.3, scaleY=1.3),
               kf(50, display=0, scaleX=1.3, scaleY=1.3), kf(59, display=-1)]}, tween=3))
    m.append(mv("luodi", 12, False, {
        "body": [kf(0, y=-12, scaleY=0.85, scaleX=1.1), kf(11, y=-8, scaleY=1, scaleX=1)],
        "legL": [kf(0, rotation=-25), kf(11, rotation=0)], "legR": [kf(0, rotation=25), kf(11, rotation=0)],
        "armL": [kf(0, rotation=40), kf(11, rotation=0)], "armR": [kf(0, rotation=-40), kf(11, rotation=0)],
        "head": [kf(0, display=0)], "fx": hide_fx(12)}, tween=0))
    m.append(mv("yuandi", 40, True, {
        "body": [kf(0, y=-8, scaleY=1), kf(20, y=-7, scaleY=1.03), kf(39, y=-8, scaleY=1)],
        "armL": cycle(40, [8, 14], "rotation"), "armR": cycle(40, [-8, -14], "rotation"),
        "head": [kf(0, display=0)], "fx": hide_fx(40)}))
    return m


def role_parts(prefix, skin, hair, style, cloth, trim, pants, shoe, big=False):
    s = 1.12 if big else 1.0
    parts = [
        Frame(f"{prefix}_head.png", head_img(skin, hair, style)),
        Frame(f"{prefix}_head_dizzy.png", head_img(skin, hair, style, dizzy=True)),
        Frame(f"{prefix}_torso.png", torso_img(cloth, trim, int(30 * s), int(30 * s), belt=(80, 50, 30))),
        Frame(f"{prefix}_arm.png", limb_img(cloth, skin, int(11 * s), int(22 * s))),
        Frame(f"{prefix}_leg.png", limb_img(pants, shoe, int(12 * s), int(24 * s))),
        Frame(f"{prefix}_stars.png", stars_img()),
        Frame(f"{prefix}_drops.png", drops_img()),
    ]
    return parts


def write_data(rel_dir, name, atlas_frames, armatures):
    folder = f"{ROOT}/{rel_dir}"
    os.makedirs(folder, exist_ok=True)
    size = (256, 256)
    while True:
        try:
            write_atlas(ROOT, f"{rel_dir}/{name}0.png", atlas_frames, size, fit_height=True)
            break
        except SystemExit:
            size = (size[0] * 2, size[1]) if size[0] <= size[1] else (size[0], size[1] * 2)
    if art.SCALE != 1:  # the finer art holds atlases only: the data is in design units
        return [f.name for f in atlas_frames]
    data = {"version": 1, "frameRate": FPS, "atlases": [f"{name}0.plist"], "armatures": armatures}
    with open(f"{folder}/{name}.ExportJson", "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False, indent=1, sort_keys=False)
        out.write("\n")
    return [f.name for f in atlas_frames]


HERO_HEAD = ((255, 214, 170, 255), (90, 50, 30, 255), "hero")  # skin, hair, style; the icons draw it too


def hero_file():
    hero = role_parts("hero", *HERO_HEAD, (230, 60, 50), (255, 220, 90), (60, 90, 170), (250, 250, 250))
    doubi = role_parts("doubi", (255, 220, 180, 255), (250, 170, 30, 255), "doubi", (250, 200, 40), (60, 160, 230),
                       (90, 170, 90), (200, 80, 40))
    armatures = [
        {"name": "hero", "bones": humanoid_bones("hero"), "movements": role_movements(True)},
        {"name": "doubi", "bones": humanoid_bones("doubi"), "movements": role_movements(False)},
    ]
    return write_data("animation/hero", "hero", hero + doubi, armatures)


def chaser_file():
    parts = role_parts("tufei", (236, 190, 150, 255), (60, 60, 70, 255), "bandit", (120, 90, 70), (200, 170, 120),
                       (70, 70, 90), (60, 40, 30), big=True)
    parts += [Frame("tufei_sheep.png", sheep_img()), Frame("tufei_sack.png", sack_img())]
    bones = humanoid_bones("tufei", extra_body_displays=("tufei_sheep.png",), sack=True, big=True)
    m = [x for x in role_movements(False) if x["name"] in ("run", "jump", "jump2", "fei", "jiangluo", "yuandi")]
    for x in m:  # a bandit runs heavier and never shows the dizzy face outside its traps
        x["bones"].setdefault("sack", [kf(0, display=0, rotation=0)])
    limbs_hidden = {b: [kf(0, display=-1)] for b in ("legL", "legR", "armL", "armR", "head", "sack")}
    m.append(mv("siwang", 40, True, {  # caught in a burr: stuck and shaking, stars over the head
        "body": cycle(40, [-6, 6], "rotation"), "head": [kf(0, display=1)],
        "legL": [kf(0, rotation=-10)], "legR": [kf(0, rotation=10)],
        "armL": cycle(40, [120, 150], "rotation"), "armR": cycle(40, [-120, -150], "rotation"),
        "fx": [kf(0, display=0, rotation=0, y=56), kf(39, display=0, rotation=360, y=56)]}, tween=2))
    # slips on a banana peel: the feet fly forward and it lands on its back, head behind it
    m.append(mv("huadao", 48, False, {
        "body": [kf(0, y=-8, rotation=0), kf(6, y=-8, rotation=-30, event="huadao1"), kf(20, y=-26, rotation=-80),
                 kf(40, y=-30, rotation=-90, event="huadao2"), kf(47, y=-30, rotation=-90)],
        "legL": [kf(0, rotation=0), kf(12, rotation=90), kf(47, rotation=60)],
        "legR": [kf(0, rotation=0), kf(12, rotation=70), kf(47, rotation=40)],
        "armL": [kf(0, rotation=0), kf(12, rotation=-150)], "armR": [kf(0, rotation=0), kf(12, rotation=150)],
        "head": [kf(0, display=0), kf(20, display=1)], "sack": [kf(0, display=0)],
        "fx": [kf(0, display=-1), kf(20, display=0, y=56)]}, tween=0))
    wet = {"body": cycle(30, [-3, 3], "rotation"), "head": [kf(0, display=1)],
           "armL": [kf(0, rotation=20)], "armR": [kf(0, rotation=-20)], "sack": [kf(0, display=0)],
           "fx": [kf(0, display=1, y=56), kf(15, display=1, y=50), kf(29, display=1, y=56)]}
    m.append(mv("shuitong1", 30, True, wet, tween=2))
    m.append(mv("shuitong2", 30, True, dict(wet, legL=cycle(30, [-30, 30], "rotation"),
                                            legR=cycle(30, [30, -30], "rotation")), tween=2))
    sheep = dict(limbs_hidden)
    sheep["body"] = [kf(0, display=1, y=-16, rotation=0), kf(10, display=1, y=-12, rotation=-4),
                     kf(19, display=1, y=-16, rotation=0)]
    sheep["fx"] = [kf(0, display=-1)]
    m.append(mv("yang", 20, True, sheep, tween=0))
    for x in m:
        x["bones"].setdefault("sack", [kf(0, display=0)])
    return write_data("animation/enemy", "enemy", parts, [{"name": "enemy", "bones": bones, "movements": m}])


def effect_file():
    parts = [Frame(f"texiao1_{k}.png", fx_img(k)) for k in ("shield", "magnet", "dash", "skill")]
    bones = [{"name": k, "x": 0, "y": 0, "z": z, "displays": [{"frame": f"texiao1_{k}.png"}]}
             for z, k in enumerate(("dash", "magnet", "skill", "shield"))]
    combos = {
        "kongxian": (), "hudun": ("shield",), "citie": ("magnet",), "citieAndhudun": ("magnet", "shield"),
        "citieAndbocai": ("magnet", "dash"), "citieAndbocaiAndhudun": ("magnet", "dash", "shield"),
        "jineng": ("skill",), "jinengAndhudunAndcitie": ("skill", "shield", "magnet"),
        "jinengAndcitie": ("skill", "magnet"), "jinengAndhudun": ("skill", "shield"),
    }
    m = []
    for name, shown in combos.items():
        bones_kf = {}
        for b in ("dash", "magnet", "skill", "shield"):
            if b not in shown:
                bones_kf[b] = [kf(0, display=-1)]
            elif b == "shield":
                bones_kf[b] = [kf(0, scaleX=1, scaleY=1), kf(20, scaleX=1.06, scaleY=1.06), kf(39, scaleX=1, scaleY=1)]
            elif b == "magnet":
                bones_kf[b] = [kf(0, rotation=0), kf(39, rotation=360)]
            elif b == "dash":
                bones_kf[b] = [kf(0, x=-30, opacity=255), kf(20, x=-36, opacity=180), kf(39, x=-30, opacity=255)]
            else:
                bones_kf[b] = [kf(0, rotation=0, opacity=200), kf(20, opacity=255), kf(39, rotation=-90, opacity=200)]
        m.append(mv(name, 40, True, bones_kf, tween=0))
    return write_data("animation/texiao1", "texiao1", parts,
                      [{"name": "texiao1", "bones": bones, "movements": m}])


def obstacle_file():
    imgs = enemy_imgs()
    kinds = ["dici", "brid", "fanqie", "shirenhua", "wawa", "mogu", "shitou", "yan"]
    parts = [Frame(f"zhangaiwu_{k}.png", imgs[k]) for k in kinds] + [Frame("zhangaiwu_wing.png", imgs["wing"])]
    bones = [
        {"name": "body", "x": 0, "y": 0, "z": 0, "displays": [{"frame": f"zhangaiwu_{k}.png"} for k in kinds]},
        {"name": "wing", "parent": "body", "x": -2, "y": 6, "z": 1,
         "displays": [{"frame": "zhangaiwu_wing.png", "anchorX": 0.8, "anchorY": 0.2}]},
    ]
    no_wing = [kf(0, display=-1)]

    def show(i, keys, wing=None):
        return {"body": [dict(k, display=i) for k in keys], "wing": wing or no_wing}

    m = [
        mv("dici", 40, True, show(0, [kf(0, scaleY=1), kf(20, scaleY=1.05), kf(39, scaleY=1)])),
        mv("brid1", 20, True, show(1, [kf(0, y=0), kf(10, y=4), kf(19, y=0)],
                                   cycle(20, [30, -40], "rotation"))),
        mv("brid2", 12, True, show(1, [kf(0, y=0, rotation=12)], cycle(12, [40, -50], "rotation"))),
        # shot down: tumbles and fades, the wing with it
        mv("brid3", 30, False, show(1, [kf(0, rotation=0, opacity=255), kf(29, rotation=200, y=-40, opacity=0)],
                                    [kf(0, display=0, rotation=-60, opacity=255),
                                     kf(29, display=0, rotation=-60, opacity=0)]), tween=0),
        mv("fanqie", 40, True, show(2, [kf(0, scaleX=1, scaleY=1), kf(20, scaleX=1.06, scaleY=0.94),
                                        kf(39, scaleX=1, scaleY=1)])),
        mv("shirenhua1", 40, True, show(3, [kf(0, rotation=-5), kf(20, rotation=5), kf(39, rotation=-5)])),
        mv("wawa", 30, True, show(4, [kf(0, scaleY=1), kf(15, scaleY=1.08), kf(29, scaleY=1)])),
        mv("mogu1", 40, True, show(5, [kf(0, scaleX=1, scaleY=1), kf(20, scaleX=1.04, scaleY=0.96),
                                       kf(39, scaleX=1, scaleY=1)])),
        mv("mogu2", 24, False, show(5, [kf(0, scaleX=1.25, scaleY=0.55), kf(12, scaleX=0.9, scaleY=1.15),
                                        kf(20, scaleX=1, scaleY=1, event="mogu"), kf(23, scaleX=1, scaleY=1)]),
           tween=0),
        mv("shitou1", 60, True, show(6, [kf(0, rotation=0), kf(30, rotation=1.5), kf(59, rotation=0)])),
        mv("yan", 24, False, show(7, [kf(0, scaleX=0.4, scaleY=0.4, opacity=255), kf(12, scaleX=1.1, scaleY=1.1),
                                      kf(23, scaleX=1.3, scaleY=1.3, opacity=0)]), tween=0),
    ]
    return write_data("animation/zhangaiwu", "zhangaiwu", parts,
                      [{"name": "zhangaiwu", "bones": bones, "movements": m}])


def pet_file():
    parts = []
    for i, draw in enumerate(PET_PORTRAITS):
        p = Pen(72, 64)
        draw(p, 36, 33, 28)
        parts.append(Frame(f"chongwu_{i + 1}.png", p.done()))
    bones = [{"name": "body", "x": 0, "y": 0, "displays": [{"frame": f"chongwu_{i + 1}.png"}
                                                            for i in range(len(PET_PORTRAITS))]}]
    m = []
    for i, name in enumerate(PET_MOVEMENTS):
        m.append(mv(name, 60, True, {"body": [kf(0, display=i, y=0, rotation=-4), kf(30, display=i, y=8, rotation=4),
                                              kf(59, display=i, y=0, rotation=-4)]}, tween=0))
    return write_data("animation/chongwu", "chongwu", parts, [{"name": "chongwu", "bones": bones, "movements": m}])


def draw_all():
    names = hero_file() + chaser_file() + effect_file() + obstacle_file() + pet_file()
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit(f"armature frame names used twice: {sorted(dup)}")


def main():
    global ROOT
    draw_all()
    # The same atlases at 2 pixels a design unit, beside the screens' finer atlases.
    ROOT = os.path.join(ROOT, art.SCALED_ART)
    shutil.rmtree(os.path.join(ROOT, "animation"), ignore_errors=True)
    art.use_scale(2)
    draw_all()


if __name__ == "__main__":
    main()
