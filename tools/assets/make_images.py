"""Draws the atlases, pictures, fonts, character maps, tile set and sparkle under assets/, with
the game's texts (text/strings.json), in the game's own language; then each other language's
overlay folder (assets/<lang>/) with the files that differ in it.

Usage: make_images.py ASSET_ROOT
Frame sizes follow the screen layouts; each atlas image gets exactly the size the loading screen
recognises it by, so a change that no longer fits fails here instead of in the game.
"""
import math
import os
import random
import shutil
import sys
import tempfile

from PIL import Image

import icons as I
import options_art
import art
from art import OUTLINE, PALETTE, WHITE, Pen, blank, darker, fitted, lighter, rgba, save_jpg, save_png, star_points, text_size
from atlas import Frame, write_atlas, write_bmfont, write_plist_dict
import level_looks
import texts
from texts import t
from widgets import bar, box, button, caption, panel, round_button

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
W, H = 800, 480  # design window

# The control prompts of a player's first runs: frame, text, and the side of the bubble its tail is
# on (the jump button is at the bottom right, the fly button at the bottom left).
PROMPTS = [
    ("tishi_tiao.png", "prompt.jump", "right"),
    ("tishi_tiao2.png", "prompt.double_jump", "right"),
    ("tishi_fei.png", "prompt.fly", "left"),
]


def icon_img(size, fn, *args):
    return I.one(size, fn, *args)


# ---------------------------------------------------------------- run props and item icons
def prop_frames():
    s = 60  # props draw at half size in the run; their collision box is the full frame
    ring = 3.6  # outline width: still a clear edge at half size against white clouds
    f = [
        Frame("yinxing.png", icon_img(s, I.star, "silver", ring)),
        Frame("jinxing.png", icon_img(s, I.star, "gold", ring)),
        Frame("yinbi.png", icon_img(s, I.coin, "silver", ring)),
        Frame("jinbi.png", icon_img(s, I.coin, "gold", ring)),
        Frame("citie.png", icon_img(68, I.magnet)),
        Frame("dun.png", icon_img(68, I.shield)),
        Frame("bocai.png", icon_img(68, I.spinach)),
        Frame("jisu.png", icon_img(68, I.potion)),
        Frame("xiangjiao.png", icon_img(68, I.banana)),
        Frame("xiangjiao1.png", icon_img(68, I.banana, True)),
        Frame("canger.png", icon_img(68, I.burr)),
        Frame("canger1.png", icon_img(68, I.burr, True)),
        Frame("shuitong.png", icon_img(68, I.bucket)),
        Frame("shanguang.png", glint(40)),
    ]
    item = {1: I.shield, 2: I.spinach, 3: I.rocket, 4: I.wings, 5: I.burr, 6: I.banana, 8: I.bucket,
            9: I.bonus_badge}
    for k, fn in item.items():
        f.append(Frame(f"daoju-{k}.png", icon_img(50, fn)))
    return f


def glint(d):
    """The flash where a coin or star is taken: a four-pointed star with a warm rim."""
    p = Pen(d, d)
    c = d / 2
    p.poly(star_points(c, c, c - 1, c * 0.28, n=4), fill=(255, 214, 70, 255), width=0)
    p.poly(star_points(c, c, c * 0.78, c * 0.14, n=4), fill=(255, 252, 225, 255), width=0)
    p.poly(star_points(c, c, c * 0.42, c * 0.12, n=4, rot=-45), fill=(255, 240, 160, 255), width=0)
    p.circle(c, c, c * 0.16, fill=WHITE, width=0)
    return p.done()


# ---------------------------------------------------------------- run HUD
def fly_icon(p, cx, cy, r):
    I.wings(p, cx, cy + r * 0.1, r)


def jump_icon(p, cx, cy, r):
    p.poly([(cx, cy - r), (cx + r * 0.8, cy), (cx + r * 0.32, cy), (cx + r * 0.32, cy + r * 0.8),
            (cx - r * 0.32, cy + r * 0.8), (cx - r * 0.32, cy), (cx - r * 0.8, cy)], fill=WHITE, width=2.4)


def pause_icon(p, cx, cy, r):
    for dx in (-0.35, 0.35):
        p.rrect((cx + dx * r - r * 0.2, cy - r * 0.6, cx + dx * r + r * 0.2, cy + r * 0.6), 2, fill=WHITE,
                width=2)


def play_icon(p, cx, cy, r):
    p.poly([(cx - r * 0.4, cy - r * 0.65), (cx + r * 0.65, cy), (cx - r * 0.4, cy + r * 0.65)], fill=WHITE,
           width=2)


def skill_icon(p, cx, cy, r):
    p.poly(star_points(cx, cy, r * 0.95, r * 0.45), fill=(255, 240, 120, 255), width=2.2)


def skill_icon_off(p, cx, cy, r):
    p.poly(star_points(cx, cy, r * 0.95, r * 0.45), fill=(200, 200, 210, 255), width=2.2)


def hud_frames():
    f = []
    tl = bar(160, 22, "orange", track=True)
    f.append(Frame("img_tl_2.png", tl))
    p = Pen(26, 26)
    I.star(p, 13, 13, 12, "gold")
    f.append(Frame("fenshu.png", p.done()))
    # item slot button: a framed square the item icon sits in
    p = Pen(64, 64)
    p.gradient((2, 2, 62, 62), (255, 244, 210, 255), (236, 196, 120, 255), r=14, width=2.6)
    p.rrect((8, 8, 56, 56), 10, fill=(255, 255, 255, 90), outline=(200, 140, 70, 255), width=1.5)
    f.append(Frame("img_btn_dj_1.png", p.done()))
    f.append(Frame("img_btn_up_1.png", round_button(96, fly_icon, "blue", caption=t("hud.fly"))))
    f.append(Frame("img_btn_up_2.png", round_button(96, fly_icon, "blue", True, caption=t("hud.fly"))))
    f.append(Frame("img_btn_jump_1.png", round_button(96, jump_icon, "green", caption=t("hud.jump"))))
    f.append(Frame("img_btn_jump_2.png", round_button(96, jump_icon, "green", True, caption=t("hud.jump"))))
    f.append(Frame("img_btn_pause.png", round_button(50, pause_icon, "orange")))
    f.append(Frame("img_btn_start.png", round_button(50, play_icon, "green")))
    f.append(Frame("img_btn_jn_1.png", round_button(66, skill_icon, "red")))
    f.append(Frame("img_btn_jn_2.png", round_button(66, skill_icon_off, "grey")))
    for name, key, side in PROMPTS:
        f.append(Frame(name, prompt_bubble(t(key), side)))
    return f


def prompt_bubble(text, side, w=226, h=50):
    """A small cream speech bubble that stands above its control's button; its tail ends in the
    frame's bottom corner on `side`, which the run puts just over the button's centre."""
    tail = 12
    right = side == "right"
    bottom = h - tail  # the body's bottom edge
    tip = w - 1.5 if right else 1.5
    out = 1 if right else -1  # towards the tail
    base0, base1 = tip - 26 * out, tip - 9 * out  # where the tail leaves the body
    mid = (246, 222, 166, 235)  # the body's colour near its bottom
    p = Pen(w, h)
    p.poly([(base0, bottom - 4), (tip, h - 1.5), (base1, bottom - 4)], fill=mid, width=2)
    p.gradient((1.5, 1.5, w - 1.5, bottom), (255, 250, 228, 235), (246, 220, 160, 235), r=13, width=2.2)
    # the body's outline stops where the tail joins it
    p.poly([(base0 + 2 * out, bottom - 6), (tip - 4 * out, h - 5), (base1 - 2 * out, bottom - 6)], fill=mid, width=0)
    p.text(w / 2, bottom / 2 + 1, text, 18, fill=(110, 56, 20, 255), stroke=(255, 250, 232, 255), sw=1.4, max_w=w - 20)
    return p.done()


def hud_files():
    # stamina bar (track and fill) and the skill dial (ring track and ring fill)
    save_png(bar(160, 22, "orange", track=True), f"{ROOT}/gamelayer/img_tl_2.png")
    save_png(bar(160, 22, "green"), f"{ROOT}/gamelayer/img_tl_1.png")
    d = 88
    p = Pen(d, d)
    p.circle(d / 2, d / 2, d / 2 - 2, fill=(70, 44, 30, 220), width=2.4)
    p.circle(d / 2, d / 2, d / 2 - 12, fill=(0, 0, 0, 0), outline=(40, 24, 16, 255), width=1.5)
    save_png(p.done(), f"{ROOT}/gamelayer/img_btn_jn_4.png")
    p = Pen(d, d)
    p.arc((4, 4, d - 4, d - 4), 0, 360, fill=(255, 210, 60, 255), width=8)
    p.arc((6, 6, d - 6, d - 6), 200, 300, fill=(255, 255, 255, 160), width=3)
    save_png(p.done(), f"{ROOT}/gamelayer/img_btn_jn_3.png")


def countdown_digit(n):
    p = Pen(110, 130)
    p.text(55, 62, str(n), 120, fill=(255, 220, 60, 255), stroke=OUTLINE, sw=6, kind="digit")
    return p.done()


def pause_frames():
    return [
        Frame("pause1.png", countdown_digit(1)),
        Frame("pause2.png", countdown_digit(2)),
        Frame("pause3.png", countdown_digit(3)),
        Frame("continuebtn2.png", button(180, 64, t("pause.resume"), "green")),
        Frame("continuebtn1.png", button(180, 64, t("pause.resume"), "green", True)),
        Frame("startGamebtn2.png", button(180, 64, t("pause.menu"), "orange")),
        Frame("startGamebtn1.png", button(180, 64, t("pause.menu"), "orange", True)),
    ]


# ---------------------------------------------------------------- game over, results
def close_button(pressed):
    return round_button(54, _close_x, "red", pressed)


def _close_x(p, cx, cy, r):
    d = r * 0.6
    p.line([(cx - d, cy - d), (cx + d, cy + d)], fill=OUTLINE, width=r * 0.5)
    p.line([(cx + d, cy - d), (cx - d, cy + d)], fill=OUTLINE, width=r * 0.5)
    p.line([(cx - d, cy - d), (cx + d, cy + d)], fill=WHITE, width=r * 0.3)
    p.line([(cx + d, cy - d), (cx - d, cy + d)], fill=WHITE, width=r * 0.3)


def gameover_frames():
    PW, PH = 360, 260
    revive_h = 62
    p = panel(PW, PH, t("revive.title"), pen=Pen(PW, PH))
    # the revive button covers the band from revive_h + 10 ± revive_h/2 above the bottom edge and the
    # close button the top-right corner: the heart and its caption share the band between the
    # ribbon and the button
    button_top = PH - (revive_h + 10) - revive_h / 2
    I.heart(p, PW / 2, 84, 24)
    p.text(PW / 2, button_top - 25, t("revive.note"), 18, fill=(120, 60, 20, 255), stroke=(255, 250, 230, 255),
           sw=1.5, max_w=PW - 40)
    return [
        Frame("fuhuo_bgk.png", p.done()),
        Frame("fuhuo_btn_1.png", close_button(False)),
        Frame("fuhuo_btn_2.png", close_button(True)),
        Frame("fuhuo_btn_3.png", button(180, revive_h, t("revive.button"), "green")),
        Frame("fuhuo_btn_4.png", button(180, revive_h, t("revive.button"), "green", True)),
        Frame("xinjilu.png", new_best_badge(t("results.new_best"))),
    ]


def new_best_badge(text, w=136, h=50):
    """The results screen's mark of a run that beat the best score: a red ribbon with a star."""
    p = Pen(w, h)
    top, bot = PALETTE["red"]
    p.poly([(2, 12), (16, 12), (16, 44), (2, 44), (9, 28)], fill=rgba(darker(bot, 0.75)), width=2)
    p.poly([(w - 2, 12), (w - 16, 12), (w - 16, 44), (w - 2, 44), (w - 9, 28)], fill=rgba(darker(bot, 0.75)), width=2)
    p.gradient((10, 6, w - 10, h - 8), rgba(lighter(top, 0.1)), rgba(bot), r=10, width=2.4)
    p.gloss((15, 9, w - 15, h - 12), 7, 90)
    I.star(p, 27, 21, 10, "gold")
    p.text(w / 2 + 11, (h - 8) / 2 + 3, text, 18, fill=WHITE, stroke=rgba(darker(bot, 0.5)), sw=2, max_w=w - 56)
    return p.done()


def results_frames():
    PW, PH = 519, 385
    p = Pen(PW, PH)
    panel(PW - 4, PH - 2, t("results.title"), pen=p)
    brown = (120, 60, 20, 255)
    light = (255, 250, 230, 255)
    # captions left of the labels; the labels sit at fixed fractions of the panel (best from x 135,
    # the total centred on x 145, the three counts from x 114), so each caption stops short of them.
    # The four beside a number share one size and end at one x, whatever their language's lengths.
    rows = ((PH - (PH * 0.715 + 9), t("results.best")),) + tuple(
        (PH - (PH * 0.37 - dy + 9), label)
        for dy, label in ((0, t("results.distance")), (47, t("results.score")), (92, t("results.coins"))))
    caption_end, caption_room = 106, 88
    size = min(fitted(label, 20, caption_room, "words", 1.5) for _, label in rows)
    for y, label in rows:
        p.text(caption_end - text_size(label, size, "words", 1.5)[0] / 2, y, label, size, fill=brown, stroke=light, sw=1.5)
    p.rrect((20, PH - PH * 0.56 - 26, 250, PH - PH * 0.56 + 26), 14, fill=(255, 255, 255, 110),
            outline=(220, 170, 100, 255), width=1.5)
    p.text(44, PH - PH * 0.56, t("results.total"), 18, fill=(220, 80, 20, 255), stroke=light, sw=1.5, max_w=44)
    # a little stage under the hero's feet: the hero stands about 50 right of the window's centre,
    # which is x 280 in the panel, its feet near y 232 (from the top) while it runs
    p.ellipse((228, 222, 334, 246), fill=(120, 200, 90, 255), width=2)
    p.ellipse((240, 226, 322, 240), fill=(160, 230, 120, 255), width=0)
    # a medal with sparkles fills the right of the panel
    I.star(p, 425, 180, 46, "gold")
    for i, (x, y) in enumerate(((372, 112), (480, 118), (470, 250), (380, 258))):
        I.star(p, x, y, 12 - (i % 2) * 3, "gold")
    return [Frame("js_03.png", p.done())]


# ---------------------------------------------------------------- main menu
def menu_frames():
    f = []
    # the coin and level boxes: wide enough for a seven-digit balance between the coin icon at the
    # left end and the "+" button at the right
    f.append(Frame("jinbi_bg_k.png", box(240, 46, "wood")))
    # as tall as the coin box: placed by its own half size, it then sits centred on the box's left end
    p = Pen(46, 46)
    I.coin(p, 23, 23, 19, "gold")
    f.append(Frame("jinbi_bz.png", p.done()))

    def plus(p, cx, cy, r):
        p.line([(cx - r * 0.6, cy), (cx + r * 0.6, cy)], fill=WHITE, width=r * 0.42)
        p.line([(cx, cy - r * 0.6), (cx, cy + r * 0.6)], fill=WHITE, width=r * 0.42)

    f.append(Frame("jinbi_jia.png", round_button(36, plus, "green")))
    f.append(Frame("jinbi_jia_1.png", round_button(36, plus, "green", True)))
    # the level badge pokes out of the level box's top-left (its bottom-left sits 20 up in a box whose
    # top is 10 below the window's): 36 px keeps it inside the window
    p = Pen(36, 36)
    p.poly(star_points(18, 18.5, 17, 13, n=10), fill=(255, 150, 40, 255), width=2)
    p.circle(18, 18.5, 11, fill=(255, 220, 80, 255), width=1.6)
    p.text(18, 18.5, t("menu.level_badge"), 11, fill=(200, 60, 20, 255), stroke=WHITE, sw=1, max_w=19)
    f.append(Frame("grade_bz.png", p.done()))
    f.append(Frame("upgrade_btn.png", button(72, 38, t("menu.upgrade"), "blue")))
    f.append(Frame("upgrade_btn_1.png", button(72, 38, t("menu.upgrade"), "blue", True)))
    f.append(Frame("start_btn.png", button(200, 80, t("menu.start"), "green", size=38)))
    f.append(Frame("start_btn_1.png", button(200, 80, t("menu.start"), "green", True, size=38)))
    p = Pen(70, 70)
    p.gradient((2, 6, 68, 68), (250, 210, 140, 255), (200, 130, 60, 255), r=16, width=2.4)
    p.rrect((16, 2, 54, 16), 6, fill=(170, 100, 40, 255), width=2)
    p.rrect((9, 16, 61, 61), 10, fill=(255, 255, 255, 80), outline=(140, 80, 30, 255), width=1.5)
    f.append(Frame("beibao.png", p.done()))

    def gift(p, cx, cy, r):
        p.rrect((cx - r, cy - r * 0.35, cx + r, cy + r), 4, fill=(240, 70, 90, 255), width=2.2)
        p.rrect((cx - r * 1.1, cy - r * 0.7, cx + r * 1.1, cy - r * 0.25), 4, fill=(255, 100, 120, 255), width=2.2)
        p.rect((cx - r * 0.18, cy - r * 0.7, cx + r * 0.18, cy + r), (255, 220, 60, 255))
        p.ellipse((cx - r * 0.9, cy - r * 1.25, cx - r * 0.05, cy - r * 0.65), None, OUTLINE, 2)
        p.ellipse((cx + r * 0.05, cy - r * 1.25, cx + r * 0.9, cy - r * 0.65), None, OUTLINE, 2)

    f.append(Frame("gilf_btn.png", round_button(80, gift, "purple", caption=t("menu.gift"))))
    f.append(Frame("gilf_btn_1.png", round_button(80, gift, "purple", True, caption=t("menu.gift"))))

    def paw(p, cx, cy, r):
        p.ellipse((cx - r * 0.5, cy - r * 0.05, cx + r * 0.5, cy + r * 0.75), fill=WHITE, width=2)
        for dx, dy in ((-0.6, -0.35), (-0.22, -0.7), (0.22, -0.7), (0.6, -0.35)):
            p.circle(cx + dx * r, cy + dy * r, r * 0.2, fill=WHITE, width=1.6)

    f.append(Frame("pet_btn.png", button(86, 58, t("menu.pets"), "pink", size=22)))
    f.append(Frame("pet_btn_1.png", button(86, 58, t("menu.pets"), "pink", True, size=22)))
    # item table row: 301 × 75 cell
    p = Pen(301, 73)
    p.gradient((2, 2, 299, 71), (255, 248, 226, 255), (246, 216, 160, 255), r=14, width=2.2)
    p.rrect((78, 8, 210, 66), 10, fill=(255, 255, 255, 70), width=0)
    f.append(Frame("daoju_k.png", p.done()))
    p = Pen(60, 60)
    p.gradient((2, 2, 58, 58), (130, 200, 255, 255), (60, 130, 220, 255), r=12, width=2.2)
    p.rrect((7, 7, 53, 53), 9, fill=(255, 255, 255, 90), width=0)
    f.append(Frame("daoju_di.png", p.done()))
    f.append(Frame("buy_btn.png", button(76, 42, t("menu.buy"), "orange", size=19)))
    f.append(Frame("buy_btn_1.png", button(76, 42, t("menu.buy"), "orange", True, size=19)))
    p = Pen(26, 26)
    p.circle(13, 13, 11.5, fill=(236, 50, 50, 255), outline=WHITE, width=2)
    f.append(Frame("lk-1.png", p.done()))
    return f


ITEM_COUNT = 10  # shop items, named item.1 .. item.10 in the text table


def shopfont_frames():
    f = [Frame("wenzi_jinbi.png", caption(t("shop.coins"), 15, (255, 220, 60), w=36, h=20, sw=1.6))]
    # every row's name at one size: the size the longest name fits its 120-wide place at
    size = min(fitted(t(f"item.{n}"), 17, 118, "words", 1.5) for n in range(1, ITEM_COUNT + 1))
    for n in range(1, ITEM_COUNT + 1):
        f.append(Frame(f"wenzi_{n}.png", caption(t(f"item.{n}"), size, (120, 60, 20), (255, 250, 230), w=120, h=20, sw=1.5)))
    return f


# ---------------------------------------------------------------- pet screen and coin shop
def pet_frames():
    f = []
    f.append(Frame("bk_03.png", button(70, 52, t("pets.back"), "orange", size=20)))
    f.append(Frame("bk_02.png", button(70, 52, t("pets.back"), "orange", True, size=20)))
    f.append(Frame("jinbi_buy_k.png", box(190, 46, "wood")))

    def plus(p, cx, cy, r):
        p.line([(cx - r * 0.6, cy), (cx + r * 0.6, cy)], fill=WHITE, width=r * 0.42)
        p.line([(cx, cy - r * 0.6), (cx, cy + r * 0.6)], fill=WHITE, width=r * 0.42)

    f.append(Frame("jinbi_jiahao.png", round_button(34, plus, "green")))
    f.append(Frame("jinbi_jiaohao_1.png", round_button(34, plus, "green", True)))
    # the card: 193 × 372, a pet stage on top and the stats below
    p = Pen(193, 372)
    p.rrect((2, 4, 191, 370), 18, fill=(120, 70, 40, 255), width=2.4)
    p.gradient((2, 2, 191, 366), (255, 250, 232, 255), (250, 222, 170, 255), r=18, width=2.4)
    p.gradient((12, 28, 181, 210), (170, 226, 255, 255), (230, 248, 255, 255), r=14, width=1.6)
    p.ellipse((40, 178, 153, 204), fill=(140, 210, 110, 255), width=1.5)
    f.append(Frame("sw_03.png", p.done()))
    p = Pen(199, 380)
    p.rrect((2, 2, 197, 378), 20, fill=None, outline=(255, 200, 40, 255), width=6)
    p.rrect((5, 5, 194, 375), 18, fill=None, outline=(255, 250, 170, 255), width=2)
    I.star(p, 178, 22, 14, "gold")
    f.append(Frame("sw_03-1.png", p.done()))
    p = Pen(193, 372)
    p.rrect((2, 2, 191, 300), 18, fill=(40, 40, 60, 200), width=0)
    I.lock(p, 96, 190, 30)
    # between the name plate and the pet picture, clear of both and inside the stage's edges
    p.text(96, 80, t("pets.not_owned"), 20, fill=WHITE, stroke=OUTLINE, sw=2, max_w=136)
    f.append(Frame("sw_03-bg.png", p.done()))
    # the level bar's fill is also the name plate behind cyan names: a deep blue carries both
    p = Pen(120, 16)
    p.rrect((1, 1, 119, 15), 8, fill=(236, 226, 204, 255), width=2)
    p.rrect((3, 3, 117, 8), 5, fill=(0, 0, 0, 30), width=0)
    f.append(Frame("sd_010.png", p.done()))
    f.append(Frame("sd_011.png", bar(120, 16, "navy")))
    # skill boxes carry white system-font text
    f.append(Frame("shen-b.png", box(172, 22, "cocoa", r=10, inner=False)))
    p = Pen(18, 18)
    p.circle(9, 9, 8, fill=(80, 180, 255, 255), width=1.6)
    p.text(9, 9, t("pets.cooldown_icon"), 10, fill=WHITE, stroke=OUTLINE, sw=0.8, max_w=13)
    f.append(Frame("shen-1.png", p.done()))
    p = Pen(18, 18)
    p.circle(9, 9, 8, fill=(255, 130, 60, 255), width=1.6)
    p.text(9, 9, t("pets.skill_icon"), 10, fill=WHITE, stroke=OUTLINE, sw=0.8, max_w=13)
    f.append(Frame("shen-2.png", p.done()))
    f.append(Frame("sw_08.png", button(130, 46, t("pets.upgrade"), "blue", size=22)))
    f.append(Frame("sw_08-1.png", button(130, 46, t("pets.upgrade"), "blue", True, size=22)))
    f.append(Frame("sw_06.png", button(130, 46, t("pets.get"), "green", True, size=22)))
    f.append(Frame("sw_06-1.png", button(130, 46, t("pets.get"), "green", size=22)))
    f.append(Frame("sw_02.png", button(100, 46, t("pets.buy"), "orange", size=20)))
    f.append(Frame("sw_02-1.png", button(100, 46, t("pets.buy"), "orange", True, size=20)))
    for g, col in (("s", "red"), ("a", "orange"), ("b", "blue"), ("c", "green")):
        p = Pen(28, 28)
        top, bot = PALETTE[col]
        p.gradient((1.5, 1.5, 26.5, 26.5), rgba(top), rgba(bot), shape="ellipse", width=2)
        p.text(14, 14, g.upper(), 16, fill=WHITE, stroke=OUTLINE, sw=1.5, kind="digit")
        f.append(Frame(f"{g}.png", p.done()))
    return f


def pet_picture_frames(pets):
    """Pet portraits: the drawn part is trimmed; the source size places the card's name plate."""
    f = []
    for i, draw in enumerate(pets):
        p = Pen(124, 110)
        draw(p, 62, 58, 44)
        # source 193 × 327: centred on the card at (w/2, h/2 + 15) the plate (0.5 w, 0.8 h) of the
        # card lands near the card's top; the art sits 20 px above the source centre
        f.append(Frame(f"cw-{i + 1}.png", p.done(), source=(193, 327), at=((193 - 124) // 2, 327 // 2 - 55 - 20)))
    return f


def gift_frames():
    PW, PH = 500, 356
    take_h = 58
    p = Pen(PW, PH)
    panel(PW, PH, t("gift.title"), color="cream", title_color="red", pen=p)
    # the take button is centred take_h + 2 above the bottom edge: the bundle and the caption stay
    # above its top
    button_top = PH - (take_h + 2) - take_h / 2
    items = [(I.coin, ("gold",), "8000"), (I.bucket, (), "×6"), (I.spinach, (), "×8"), (I.banana, (), "×6")]
    for i, (fn, args, label) in enumerate(items):
        cx = 82 + i * 112
        p.gradient((cx - 46, 68, cx + 46, 168), (255, 255, 255, 200), (250, 226, 180, 255), r=16, width=2)
        fn(p, cx, 114, 32, *args)
        p.text(cx, 190, label, 22, fill=(230, 70, 30, 255), stroke=WHITE, sw=2, kind="digit")
    p.text(PW / 2, button_top - 26, t("gift.note"), 19, fill=(120, 60, 20, 255), stroke=(255, 250, 230, 255),
           sw=1.5, max_w=PW - 40)
    return [
        Frame("dalibao-1.png", p.done()),
        Frame("anniu.png", button(160, take_h, t("gift.take"), "red", size=26)),
        Frame("anniu-1.png", button(160, take_h, t("gift.take"), "red", True, size=26)),
    ]


# ---------------------------------------------------------------- loading screen
LOAD_TIP_COUNT = 16  # load.tip.1 .. load.tip.16 in the text table


def load_frames():
    f = [
        Frame("bar-jiaza.png", bar(410, 34, "orange", track=True)),
        Frame("jiaza.png", bar(380, 22, "gold")),
        # the sign after the percent digits, in their font
        Frame("baifenhao.png", caption("%", 26, (255, 230, 80), sw=2.5, kind="digit")),
    ]
    p = Pen(12, 12)
    p.circle(6, 6, 5, fill=(255, 230, 80, 255), width=1.5)
    f.append(Frame("dian.png", p.done()))
    # the slider and dial thumbs also name this invisible stand-in as a frame
    f.append(Frame("collider.png", blank(85, 85)))
    # the blinking dots follow the tip image's right end, so each tip ends there
    from art import fitted, text_size
    for i in range(LOAD_TIP_COUNT):
        tip = t(f"load.tip.{i + 1}")
        p = Pen(400, 28)
        size = fitted(tip, 20, 396)
        tw, _ = text_size(tip, size, sw=2)
        p.text(400 - tw / 2 - 2, 14, tip, size, fill=WHITE, stroke=OUTLINE, sw=2)
        f.append(Frame(f"load{i + 1}.png", p.done()))
    return f


# ---------------------------------------------------------------- pictures
def sky_picture(w, h, seed, hills=True, wrap=False, look=level_looks.MEADOW):
    """A sky with clouds and hills in `look`'s colours; with `wrap` its left and right edges
    continue each other. A wrapped sky has no sun: it repeats every screen width, so a sun at one
    edge of the screen would show at the other as well."""
    rnd = random.Random(seed)
    p = Pen(w, h)
    top, bottom = look["sky"]
    p.gradient((0, 0, w, h), (*top, 255), (*bottom, 255), r=0, width=0)
    if not wrap:
        p.circle(w * 0.82, h * 0.2, 46, fill=(255, 240, 150, 255), width=0)
        p.circle(w * 0.82, h * 0.2, 36, fill=(255, 226, 90, 255), width=0)
    for _ in range(6):
        x, y, s = rnd.uniform(0, w), rnd.uniform(30, h * 0.4), rnd.uniform(0.7, 1.3)
        for shift in ((-w, 0, w) if wrap else (0,)):
            for k in range(-1, 2):
                p.circle(x + shift + k * 28 * s, y - (6 if k == 0 else 0) * s, 26 * s, fill=look["cloud"], width=0)
    if hills:
        far, near = look["hills"]
        for col, base, amp, period in (((*far, 255), 0.62, 40, 1), ((*near, 255), 0.74, 30, 2)):
            pts = [(0, h)]
            for i in range(0, w + 1, 10):
                pts.append((i, h * base - amp * math.sin(i / w * 2 * math.pi * period) ** 2))
            pts.append((w, h))
            p.poly(pts, fill=col, width=0)
        for i in range(8):
            x = (i + 0.5) * w / 8
            y = h * 0.76
            p.rect((x - 4, y - 6, x + 4, y + 18), (*look["trunk"], 255))
            p.circle(x, y - 16, 20, fill=(*look["leaves"], 255), width=0)
    return p


def pictures():
    # run background: drawn 800 wide and squeezed to 400, the run stretches it twice horizontally.
    # Everything in it repeats with the picture's width, and it is resampled as one of three copies
    # in a row, so the two copies the run lays side by side join without a seam.
    for level, look in enumerate(level_looks.LOOKS):
        img = sky_picture(800, 480, 7 + level, wrap=True, look=look).done()
        row = Image.new("RGBA", (2400, 480))
        for k in range(3):
            row.paste(img, (800 * k, 0))
        img = row.resize((1200, 480), Image.LANCZOS).crop((400, 0, 800, 480))
        save_jpg(img, f"{ROOT}/{level_looks.folder(level)}bg/BG.jpg")
    # menu background
    p = sky_picture(800, 480, 11)
    # a knoll under the main menu's hero (drawn at 1.5 × around (520, 240), feet 63 lower); the
    # other screens on this picture cover it with their panels and cards
    p.ellipse((330, 298, 710, 560), fill=(140, 214, 104, 255), outline=(80, 150, 60, 255), width=2)
    p.ellipse((400, 306, 640, 340), fill=(170, 232, 130, 255), width=0)
    p.rect((0, 400, 800, 480), (120, 200, 90, 255))
    save_jpg(p.done(), f"{ROOT}/ui/bg_pet.jpg")
    # dim backdrops
    save_png(Image.new("RGBA", (800, 480), (10, 10, 30, 150)), f"{ROOT}/ui/andi.png")
    save_png(Image.new("RGBA", (800, 480), (20, 0, 0, 160)), f"{ROOT}/ui/img_btnBG.png")
    # invisible 85 × 85 stand-in: hero node and control thumbs
    blank = Image.new("RGBA", (85, 85), (0, 0, 0, 0))
    save_png(blank, f"{ROOT}/collider.png")
    # hero node image of two kinds; opaque by format, the role animation covers its middle
    p = Pen(85, 85, bg=(255, 236, 200, 255))
    p.circle(42.5, 42.5, 30, fill=(255, 214, 150, 255), width=0)
    save_jpg(p.done(), f"{ROOT}/ui/1.jpg")
    # tomato splash over the whole screen
    rnd = random.Random(3)
    p = Pen(800, 480)
    red = (220, 40, 30, 235)
    for _ in range(14):
        x, y, r = rnd.uniform(60, 740), rnd.uniform(40, 440), rnd.uniform(40, 110)
        p.circle(x, y, r, fill=red, width=0)
        for k in range(7):
            a = rnd.uniform(0, 2 * math.pi)
            d = r * rnd.uniform(1.1, 1.6)
            p.circle(x + math.cos(a) * d, y + math.sin(a) * d, r * rnd.uniform(0.12, 0.25), fill=red, width=0)
    for _ in range(10):
        x, y = rnd.uniform(60, 740), rnd.uniform(40, 440)
        p.circle(x, y, 10, fill=(255, 160, 140, 160), width=0)
    save_png(p.done(), f"{ROOT}/gamelayer/fanqiejiang.png")
    # coin shop panel
    PW, PH = 600, 360
    p = Pen(PW, PH)
    panel(PW, PH, t("coinshop.title"), pen=p)
    # one card per pack between its amount (glyphs 80 below the top edge) and its buy button
    # (46 high, centred 33 above the bottom edge); each card is centred between the two
    amount_centres = (89.5, 232, 369.5, 514)
    rows_of = ((3,), (3, 2), (4, 3), (4, 3, 2))
    for i, rows in enumerate(rows_of):
        button_x = PW * 0.1 + 10 + PW / 4 * i
        cx = (button_x + amount_centres[i]) / 2
        p.gradient((cx - 62, 58, cx + 62, 294), (255, 255, 255, 190), (250, 226, 180, 255), r=16, width=2)
        for row, count in enumerate(rows):
            for k in range(count):
                I.coin(p, cx + (k - (count - 1) / 2) * 28, 214 - row * 24, 19, "gold")
    save_png(p.done(), f"{ROOT}/ui/bg_moneyshop.png")
    # digit strip: 0-9, then the sign before amounts, then a spare plus
    strip = Pen(16 * 12, 19)
    for k in range(10):
        strip.text(16 * k + 8, 9.5, str(k), 17, fill=(255, 230, 70, 255), stroke=OUTLINE, sw=1.8, kind="digit")
    strip.text(16 * 10 + 8, 9.5, "×", 17, fill=(255, 230, 70, 255), stroke=OUTLINE, sw=1.8, kind="digit")
    strip.text(16 * 11 + 8, 9.5, "+", 17, fill=(255, 230, 70, 255), stroke=OUTLINE, sw=1.8, kind="digit")
    save_png(strip.done(), f"{ROOT}/ui/shop/number_buy_jinbi.png")


# ---------------------------------------------------------------- fonts
def digit_glyph(c, size, top, bottom, sw):
    from art import text_size
    tw, th = text_size(c, size, "digit", sw)
    w, h = int(math.ceil(tw)) + 4, int(size * 1.25)
    # every glyph stands on the baseline that centres a digit in the cell, so "." and "-" sit
    # where they belong between the digits
    _, digit_h = text_size("0", size, "digit", 0)
    p = Pen(w, h)
    p.text_on_baseline(w / 2, (h + digit_h) / 2, c, size, fill=top, stroke=OUTLINE, sw=sw, kind="digit")
    return p.done()


def fonts():
    chars = "0123456789.%+-x/:"
    glyphs = [(c, digit_glyph(c, 26, (255, 236, 90, 255), None, 2.6), 0) for c in chars]
    write_bmfont(ROOT, "fonts/number.fnt", "number", glyphs, 33, 26)
    glyphs = [(c, digit_glyph(c, 20, (255, 255, 255, 255), None, 2.2), 0) for c in chars]
    write_bmfont(ROOT, "fonts/myfont.fnt", "myfont", glyphs, 25, 20)
    # character maps: digits 0-9 in fixed cells, first character '0'; the enemies' score digits show
    # over a white puff of smoke, so none of them is white
    maps = [
        ("fonts/font_dc.png", 40, 54, (255, 120, 80)), ("fonts/font_brid.png", 40, 54, (120, 200, 255)),
        ("fonts/font_fq.png", 40, 54, (255, 90, 90)), ("fonts/font_srh.png", 40, 54, (220, 120, 255)),
        ("fonts/font_wawa.png", 40, 54, (120, 230, 120)), ("fonts/font_st.png", 40, 54, (150, 160, 182)),
        ("fonts/wenzi.png", 16, 19, (255, 250, 230)), ("fonts/wenzi-1.png", 33, 42, (255, 200, 40)),
        ("fonts/wz_lan.png", 20, 27, (120, 220, 255)), ("fonts/wz_bai.png", 16, 19, (255, 255, 255)),
        ("fonts/dayw.png", 15, 20, (255, 230, 90)),
    ]
    for path, cw, ch, col in maps:
        p = Pen(cw * 10, ch)
        for k in range(10):
            p.text(cw * k + cw / 2, ch / 2, str(k), ch * 0.86, fill=rgba(col), stroke=OUTLINE,
                   sw=max(1.2, ch / 14), kind="digit")
        save_png(p.done(), f"{ROOT}/{path}")


# ---------------------------------------------------------------- tile set and sparkle
TILE = 32
# Each tile sits in a gutter holding copies of its edge pixels: a picture scaled to a window of
# another size samples a texel past a tile's edge, which must be the tile's own, not a neighbour's.
TILE_MARGIN = 1
TILE_SPACING = 2 * TILE_MARGIN
TILE_NAMES = ["grass_left", "grass_mid", "grass_right", "soil", "block_top", "block", "plank", "plank_post",
              "flower", "bush", "rock", "sign", "grass_tuft", "mushroom_deco", "soil_left", "soil_right"]


def with_edges_repeated(tile, m):
    """`tile` inside a border `m` wide of copies of its outermost pixels."""
    w, h = tile.size
    out = Image.new("RGBA", (w + 2 * m, h + 2 * m))
    for y in range(h + 2 * m):
        for x in range(w + 2 * m):
            out.putpixel((x, y), tile.getpixel((min(max(x - m, 0), w - 1), min(max(y - m, 0), h - 1))))
    return out


def tilesets():
    for level, look in enumerate(level_looks.LOOKS):
        tileset(look, f"{ROOT}/{level_looks.folder(level)}map/tiles.png")
    tileset_file()


def sheet_layout():
    """Columns, the step from one tile to the next, and the sheet's width and height."""
    cols = 8
    rows = (len(TILE_NAMES) + cols - 1) // cols
    pitch = TILE + TILE_SPACING
    return cols, pitch, cols * pitch, rows * pitch


def tileset(look, path):
    """The tile sheet in `look`'s colours."""
    cols, pitch, sheet_w, sheet_h = sheet_layout()
    sheet = Image.new("RGBA", (sheet_w, sheet_h), (0, 0, 0, 0))
    # soil is one flat colour so stacked tiles read as one bank of earth, not as bricks
    soil, pebble = ((*c, 255) for c in look["soil"])
    grass, grass_dark = ((*c, 255) for c in look["grass"])
    block_light, block_dark, block_line, block_shine = ((*c, 255) for c in look["block"])
    stem, bush, tuft = ((*c, 255) for c in look["plant"])
    pebbles = ((5, 17, 2.2), (15, 25, 1.8), (24, 15, 2.4), (28, 27, 1.6), (10, 5, 1.6))
    for i, name in enumerate(TILE_NAMES):
        # each tile is drawn and scaled down on its own, so no neighbour bleeds into its edges
        p = Pen(TILE, TILE)
        x = y = 0
        t = TILE
        if name.startswith("grass") or name.startswith("soil"):
            p.rect((x, y, x + t, y + t), soil)
            for dx, dy, r in pebbles:
                if not name.startswith("grass") or dy > 12:
                    p.circle(x + dx, y + dy, r, fill=pebble, width=0)
            if name.startswith("grass"):
                p.rect((x, y, x + t, y + 10), grass)
                p.rect((x, y + 10, x + t, y + 12), grass_dark)
                for k in range(4):
                    p.poly([(x + k * 8, y + 10), (x + k * 8 + 4, y + 15), (x + k * 8 + 8, y + 10)], fill=grass, width=0)
            if name.endswith("left"):
                p.rect((x, y, x + 2.5, y + t), OUTLINE)
            if name.endswith("right"):
                p.rect((x + t - 2.5, y, x + t, y + t), OUTLINE)
            if name.startswith("grass"):
                p.rect((x, y, x + t, y + 2), OUTLINE)
        elif name.startswith("block"):
            p.gradient((x + 0.5, y + 0.5, x + t - 0.5, y + t - 0.5), block_light, block_dark, r=3, width=2)
            p.rrect((x + 5, y + 5, x + t - 5, y + t - 5), 2, fill=None, outline=block_line, width=1.4)
            if name == "block_top":
                p.rect((x + 2, y + 2, x + t - 2, y + 6), block_shine)
        elif name == "plank":
            p.gradient((x, y + 4, x + t, y + 18), (200, 140, 80, 255), (150, 96, 50, 255), r=2, width=2)
            p.line([(x + 10, y + 6), (x + 10, y + 16)], fill=(110, 64, 30, 255), width=1.2)
            p.line([(x + 22, y + 6), (x + 22, y + 16)], fill=(110, 64, 30, 255), width=1.2)
        elif name == "plank_post":
            p.line([(x, y + 6), (x + t, y + 6)], fill=(120, 80, 40, 255), width=2)
            p.rrect((x + 12, y, x + 20, y + t), 2, fill=(170, 110, 60, 255), width=1.6)
        elif name == "flower":
            p.line([(x + 16, y + 30), (x + 16, y + 14)], fill=stem, width=2)
            for a in range(0, 360, 72):
                p.circle(x + 16 + 6 * math.cos(math.radians(a)), y + 12 + 6 * math.sin(math.radians(a)), 4.5,
                         fill=(255, 120, 160, 255), width=1.2)
            p.circle(x + 16, y + 12, 3.5, fill=(255, 220, 60, 255), width=1)
        elif name == "bush":
            for dx, r in ((9, 9), (23, 9), (16, 12)):
                p.circle(x + dx, y + 32 - r, r, fill=bush, width=1.8)
        elif name == "rock":
            p.ellipse((x + 4, y + 16, x + 28, y + 31), fill=(170, 176, 186, 255), width=1.8)
        elif name == "sign":
            p.rect((x + 14, y + 14, x + 18, y + 32), (140, 90, 40, 255))
            p.rrect((x + 3, y + 4, x + 29, y + 18), 2, fill=(230, 180, 110, 255), width=1.6)
            p.line([(x + 9, y + 11), (x + 23, y + 11)], fill=OUTLINE, width=1.4)
        elif name == "grass_tuft":
            for k in range(5):
                p.line([(x + 8 + k * 4, y + 31), (x + 6 + k * 5, y + 20 + (k % 2) * 4)], fill=tuft, width=2)
        elif name == "mushroom_deco":
            p.rect((x + 13, y + 20, x + 19, y + 31), (250, 240, 220, 255))
            p.ellipse((x + 5, y + 10, x + 27, y + 24), fill=(240, 70, 60, 255), width=1.6)
            p.circle(x + 12, y + 15, 2, fill=WHITE, width=0)
        sheet.paste(with_edges_repeated(p.done(), TILE_MARGIN),
                    ((i % cols) * pitch, (i // cols) * pitch))
    save_png(sheet, path)


def tileset_file():
    """The tile set every segment names; its picture is found per level (level_looks)."""
    cols, _, sheet_w, sheet_h = sheet_layout()
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<tileset version="1.10" tiledversion="1.10.1" name="tiles" tilewidth="{TILE}" tileheight="{TILE}" '
             f'spacing="{TILE_SPACING}" margin="{TILE_MARGIN}" tilecount="{len(TILE_NAMES)}" columns="{cols}">',
             f' <image source="tiles.png" width="{sheet_w}" height="{sheet_h}"/>']
    for i, n in enumerate(TILE_NAMES):
        lines.append(f' <tile id="{i}"><properties><property name="kind" value="{n}"/></properties></tile>')
    lines += ['</tileset>', '']
    with open(f"{ROOT}/map/tiles.tsx", "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def sparkle():
    p = Pen(32, 32)
    p.poly(star_points(16, 16, 15, 4, n=4, rot=-90), fill=(255, 255, 255, 255), width=0)
    p.circle(16, 16, 5, fill=(255, 255, 255, 255), width=0)
    save_png(p.done(), f"{ROOT}/lizi/zdjlizi.png")
    write_plist_dict(f"{ROOT}/lizi/zdjlizi.plist", {
        "emitterType": 0, "maxParticles": 60, "duration": -1.0, "angle": 90.0, "angleVariance": 180.0,
        "speed": 60.0, "speedVariance": 30.0, "gravityx": 0.0, "gravityy": -40.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0,
        "tangentialAccelVariance": 0.0, "particleLifespan": 0.8, "particleLifespanVariance": 0.3,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 20.0,
        "sourcePositionVariancey": 20.0, "startParticleSize": 24.0, "startParticleSizeVariance": 8.0,
        "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0, "rotationStart": 0.0,
        "rotationStartVariance": 90.0, "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "startColorRed": 1.0, "startColorGreen": 0.92, "startColorBlue": 0.4, "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.08, "startColorVarianceBlue": 0.2,
        "startColorVarianceAlpha": 0.0, "finishColorRed": 1.0, "finishColorGreen": 0.6,
        "finishColorBlue": 0.2, "finishColorAlpha": 0.0, "finishColorVarianceRed": 0.0,
        "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": "zdjlizi.png",
    })


# ---------------------------------------------------------------- the eleven atlases
ATLASES = [
    ("gamelayer/gemelayer01.png", (294, 426), hud_frames),
    ("gamelayer/daoju.png", (300, 512), prop_frames),
    ("ui/fuhuo/gameover.png", (377, 419), gameover_frames),
    ("gamelayer/pause/pause.png", (377, 378), pause_frames),
    ("ui/upgrade/cw/cwxz.png", (461, 792), pet_frames),
    ("ui/jiesuan/jiesuan.png", (519, 385), results_frames),
    ("ui/ready/readyLayer.png", (476, 449), menu_frames),
    ("ui/ready/shopfont.png", (173, 225), shopfont_frames),
    ("ui/dalibao/bigGilfBag.png", (501, 422), gift_frames),
]


def build_atlases(root):
    """Draws the atlases into `root` in the current language and scale."""
    global ROOT
    ROOT = root
    from pets import PET_PORTRAITS
    names = []
    for path, size, make in ATLASES:
        names += write_atlas(ROOT, path, make(), size)
    names += write_atlas(ROOT, "ui/upgrade/cw/cwxz_1.png", pet_picture_frames(PET_PORTRAITS), (511, 573))
    names += write_atlas(ROOT, "gamelayer/load/load.png", load_frames(), (512, 600))
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise SystemExit(f"frame names used twice: {sorted(dup)}")


def build(root):
    """Draws every image into `root` in the current language."""
    build_atlases(root)
    hud_files()
    pictures()
    fonts()
    tilesets()
    sparkle()
    options_art.draw(ROOT)
    texts.write_strings(ROOT)


def files_below(root):
    for folder, _, names in os.walk(root):
        for name in names:
            yield os.path.relpath(os.path.join(folder, name), root)


def build_overlay(root, lang, make=build):
    """The language's overlay folder holds exactly the files that come out different in it, at
    their places in the tree; the game finds them there before the tree's own."""
    overlay = os.path.join(root, lang)
    shutil.rmtree(overlay, ignore_errors=True)
    with tempfile.TemporaryDirectory() as scratch:
        texts.use(lang)
        make(scratch)
        texts.use(texts.DEFAULT)
        for rel in sorted(files_below(scratch)):
            own = os.path.join(root, rel)
            with open(os.path.join(scratch, rel), "rb") as f:
                drawn = f.read()
            if os.path.exists(own):
                with open(own, "rb") as f:
                    if f.read() == drawn:
                        continue
            os.makedirs(os.path.dirname(os.path.join(overlay, rel)), exist_ok=True)
            with open(os.path.join(overlay, rel), "wb") as f:
                f.write(drawn)


def build_scaled_atlases(root):
    """The atlases again at 2 pixels a design unit, same frames and names, into root/2x, with
    each other language's differing ones in root/2x/<lang>: outputs of 1.5 times the design
    size and more read these instead of scaling the design-size art up."""
    folder = os.path.join(root, art.SCALED_ART)
    for entry in os.listdir(folder) if os.path.isdir(folder) else []:
        if entry != "animation":  # make_armatures.py's
            shutil.rmtree(os.path.join(folder, entry))
    art.use_scale(2)
    build_atlases(folder)
    for lang in texts.LANGUAGES[1:]:
        build_overlay(folder, lang, build_atlases)
    art.use_scale(1)


def main():
    texts.check()
    root = ROOT
    build(root)
    for lang in texts.LANGUAGES[1:]:
        build_overlay(root, lang)
    build_scaled_atlases(root)


if __name__ == "__main__":
    main()
