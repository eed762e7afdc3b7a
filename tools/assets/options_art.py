"""The word-free pictures of the options screen and the in-game question.

Their words are labels the game draws from its text table, so one set of pictures serves every
language; the overlay folders hold none of these.
"""
import math

from PIL import Image

from art import OUTLINE, WHITE, Pen, save_png
from widgets import bar, button, panel, round_button

FOLDER = "ui/options"


def _minus(p, cx, cy, r):
    p.line([(cx - r * 0.6, cy), (cx + r * 0.6, cy)], fill=WHITE, width=r * 0.42)


def _plus(p, cx, cy, r):
    _minus(p, cx, cy, r)
    p.line([(cx, cy - r * 0.6), (cx, cy + r * 0.6)], fill=WHITE, width=r * 0.42)


def _gear(p, cx, cy, r):
    teeth = 8
    points = []
    for k in range(teeth * 2):
        a = math.pi * k / teeth
        rr = r * (1.05 if k % 2 == 0 else 0.78)
        for da in (-0.17, 0.17):
            points.append((cx + math.cos(a + da) * rr, cy + math.sin(a + da) * rr))
    p.poly(points, fill=WHITE, width=2)
    p.circle(cx, cy, r * 0.36, fill=(20, 160, 150, 255), width=2)


def _knob(d):
    p = Pen(d, d)
    p.circle(d / 2, d / 2, d / 2 - 2, fill=(255, 246, 214, 255), outline=OUTLINE, width=2.4)
    p.circle(d / 2, d / 2, d / 4, fill=(236, 110, 24, 255), width=0)
    return p.done()


def _reachable(bar_image, h=36):
    """The bar in the middle of a taller clear strip: a finger finds the slider by its height."""
    strip = Image.new("RGBA", (bar_image.width, h), (0, 0, 0, 0))
    strip.paste(bar_image, (0, (h - bar_image.height) // 2))
    return strip


def draw(root):
    """Writes the pictures below `root`."""
    out = f"{root}/{FOLDER}"
    save_png(panel(420, 240), f"{out}/question.png")
    save_png(panel(680, 452), f"{out}/board.png")
    for name, color in (("button", "orange"), ("on", "green"), ("off", "grey")):
        save_png(button(150, 44, "", color), f"{out}/{name}.png")
        save_png(button(150, 44, "", color, True), f"{out}/{name}_down.png")
    for name, icon in (("minus", _minus), ("plus", _plus)):
        save_png(round_button(40, icon, "blue"), f"{out}/{name}.png")
        save_png(round_button(40, icon, "blue", True), f"{out}/{name}_down.png")
    save_png(round_button(60, _gear, "teal"), f"{out}/gear.png")
    save_png(round_button(60, _gear, "teal", True), f"{out}/gear_down.png")
    save_png(_reachable(bar(180, 18, "orange", track=True)), f"{out}/track.png")
    save_png(_reachable(bar(180, 18, "orange")), f"{out}/fill.png")
    save_png(_knob(32), f"{out}/knob.png")
