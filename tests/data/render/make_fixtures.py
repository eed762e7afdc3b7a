#!/usr/bin/env python3
"""Writes the small pictures the render tests probe. Run from this folder; the output is committed."""
import os
import re
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


CLEAR = (0, 0, 0, 0)


def atlas(x, y):
    # red 16x16 at (0,0); green 16x16 at (16,0)
    if y < 16 and x < 16:
        return (255, 0, 0, 255)
    if y < 16 and x < 32:
        return (0, 255, 0, 255)
    # a 16x8 picture (left half blue, right half yellow) stored turned clockwise at (32,0): 8 wide, 16 tall
    if 32 <= x < 40 and y < 16:
        return (0, 0, 255, 255) if y < 8 else (255, 255, 0, 255)
    # trimmed frame: 8x8 white at (48,0)
    if 48 <= x < 56 and y < 8:
        return (255, 255, 255, 255)
    return CLEAR


def font(x, y):
    # glyph '1' at (0,0,8,12), glyph '2' at (8,0,8,12)
    return (255, 255, 255, 255) if y < 12 else CLEAR


def digits(x, y):
    # ten 4x8 cells '0'..'9'; cell k has grey level 20 + 25k
    k = x // 4
    g = 20 + 25 * k
    return (g, g, g, 255)


write_png("atlas.png", 64, 32, atlas)
write_png("font.png", 16, 16, font)
write_png("digits.png", 40, 8, digits)
with open("broken.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\nthis is not a picture")


def twice_as_fine(name):
    """The atlas drawn at 2 pixels a design unit, as the finer art is: each pixel doubled, every
    rectangle, offset and size of its property lists counted in those pixels."""
    os.makedirs("../2x/render", exist_ok=True)
    write_png(f"../2x/render/{name}.png", 128, 64, lambda x, y: atlas(x // 2, y // 2))
    for plist in (f"{name}.plist", "atlas3.plist"):
        with open(plist, encoding="utf-8") as f:
            text = f.read()
        doubled = re.sub(r"<string>(\{[-0-9,{} ]*\})</string>",
                         lambda m: "<string>" + re.sub(r"-?\d+", lambda n: str(2 * int(n.group())), m.group(1)) + "</string>",
                         text)
        with open(f"../2x/render/{plist}", "w", encoding="utf-8") as f:
            f.write(doubled)


twice_as_fine("atlas")
