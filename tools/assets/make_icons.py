"""Draws the application icon in the desktop's icon sizes under assets/icon/.

Usage: make_icons.py ASSET_ROOT
The hero's own head on the run's sky, drawn once large and scaled down to each size, so every
size shows the same picture.
"""
import os
import sys

from PIL import Image

import icons as I
from art import PALETTE, Pen, rgba, save_png
from make_armatures import HERO_HEAD, head_img

ROOT = sys.argv[1] if len(sys.argv) > 1 else "assets"
SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)  # the hicolor theme's usual sizes; the window uses 64, phones 192 and 512
UNITS = 64   # the drawing's own size
ZOOM = 8     # the large drawing is UNITS * ZOOM pixels square


def master():
    p = Pen(UNITS, UNITS, zoom=ZOOM)
    top, bottom = PALETTE["sky"]
    p.gradient((2, 2, UNITS - 2, UNITS - 2), rgba(top), rgba(bottom), r=12, width=2.4)
    p.rrect((3.5, 46, UNITS - 3.5, UNITS - 3.5), 10, fill=(110, 200, 80, 255), width=0)
    p.rect((3.5, 46, UNITS - 3.5, 52), (110, 200, 80, 255))
    I.coin(p, 50, 14, 7)
    img = p.done()
    head = head_img(*HERO_HEAD, zoom=ZOOM)
    img.alpha_composite(head, ((img.width - head.width) // 2 - 2 * ZOOM, img.height - head.height - 8 * ZOOM))
    return img


def maskable(big):
    """The picture on a full square of sky, inside the middle 80 % a phone's mask may keep."""
    top, bottom = PALETTE["sky"]
    p = Pen(UNITS, UNITS, zoom=ZOOM)
    p.rect((0, 0, UNITS, UNITS), rgba(bottom))
    img = p.done()
    inner = big.resize((big.width * 3 // 4, big.height * 3 // 4), Image.LANCZOS)
    img.alpha_composite(inner, ((img.width - inner.width) // 2, (img.height - inner.height) // 2))
    return img


def main():
    big = master()
    for size in SIZES:
        save_png(big.resize((size, size), Image.LANCZOS), os.path.join(ROOT, "icon", f"runner-{size}.png"))
    save_png(maskable(big).resize((512, 512), Image.LANCZOS), os.path.join(ROOT, "icon", "runner-maskable-512.png"))


if __name__ == "__main__":
    main()
