"""Pickups, item icons and small symbols, each drawn into a square Pen area."""
import math

from art import OUTLINE, PALETTE, WHITE, Pen, darker, lighter, rgba, star_points


def coin(p, cx, cy, r, kind="gold", outline=2.2):
    top, bot = PALETTE[kind]
    p.gradient((cx - r, cy - r, cx + r, cy + r), rgba(top), rgba(bot), shape="ellipse", width=outline)
    ri = r * 0.72
    p.ellipse((cx - ri, cy - ri, cx + ri, cy + ri), None, rgba(darker(bot, 0.85)), width=1.6)
    h = r * 0.26
    p.rrect((cx - h, cy - h, cx + h, cy + h), 1, fill=rgba(darker(bot, 0.8)), width=1.2)
    p.arc((cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8), 200, 260, fill=(255, 255, 255, 200),
          width=r * 0.12)


def star(p, cx, cy, r, kind="gold", outline=2.2):
    top, bot = PALETTE[kind]
    p.poly(star_points(cx, cy + r * 0.05, r, r * 0.48), fill=rgba(bot), width=outline)
    p.poly(star_points(cx, cy - r * 0.02, r * 0.7, r * 0.34), fill=rgba(top), width=0)
    p.circle(cx - r * 0.25, cy - r * 0.28, r * 0.12, fill=(255, 255, 255, 220), width=0)


def magnet(p, cx, cy, r):
    red = (230, 52, 52, 255)
    w = r * 0.42
    p.arc((cx - r, cy - r * 0.9, cx + r, cy + r * 1.1), 180, 360, fill=OUTLINE, width=w + 4)
    p.arc((cx - r + 0.5, cy - r * 0.9 + 0.5, cx + r - 0.5, cy + r * 1.1 - 0.5), 180, 360, fill=red, width=w)
    for sx in (-1, 1):
        x0 = cx + sx * (r - w / 2) - w / 2 - 1
        p.rrect((x0, cy + 0.1 * r, x0 + w + 2, cy + r * 0.55), 1, fill=red, width=2)
        p.rrect((x0, cy + r * 0.55, x0 + w + 2, cy + r * 0.95), 1, fill=(230, 236, 244, 255), width=2)
    p.arc((cx - r * 0.75, cy - r * 0.7, cx + r * 0.75, cy + r * 0.9), 200, 250, fill=(255, 200, 200, 255),
          width=r * 0.12)


def shield(p, cx, cy, r, kind="blue"):
    top, bot = PALETTE[kind]
    pts = [(cx - r * 0.85, cy - r * 0.8), (cx, cy - r), (cx + r * 0.85, cy - r * 0.8),
           (cx + r * 0.75, cy + r * 0.2), (cx, cy + r), (cx - r * 0.75, cy + r * 0.2)]
    p.poly(pts, fill=rgba(bot), width=2.4)
    inner = [(cx + (x - cx) * 0.7, cy + (y - cy) * 0.7 - r * 0.02) for x, y in pts]
    p.poly(inner, fill=rgba(top), width=0)
    p.poly(star_points(cx, cy - r * 0.05, r * 0.38, r * 0.17), fill=WHITE, width=1.4)


def spinach(p, cx, cy, r):
    g1, g2 = (110, 210, 70, 255), (40, 140, 40, 255)
    for ang, s in ((-35, 0.9), (35, 0.9), (0, 1.0)):
        a = math.radians(ang - 90)
        lx, ly = cx + math.cos(a) * r * 0.45 * s, cy - r * 0.1 + math.sin(a) * r * 0.45 * s
        p.ellipse((lx - r * 0.38, ly - r * 0.55, lx + r * 0.38, ly + r * 0.55), fill=g1 if ang else g2,
                  width=2)
        p.line([(lx, ly + r * 0.4), (lx, ly - r * 0.35)], fill=(210, 250, 170, 255), width=1.4)
    p.rrect((cx - r * 0.5, cy + r * 0.35, cx + r * 0.5, cy + r * 0.7), 3, fill=(236, 70, 70, 255), width=2)
    p.rrect((cx - r * 0.2, cy + r * 0.7, cx + r * 0.2, cy + r * 0.98), 2, fill=(250, 240, 220, 255), width=2)


def potion(p, cx, cy, r, kind="purple"):
    top, bot = PALETTE[kind]
    p.rrect((cx - r * 0.22, cy - r * 0.98, cx + r * 0.22, cy - r * 0.55), 2, fill=(200, 140, 80, 255), width=2)
    p.gradient((cx - r * 0.75, cy - r * 0.6, cx + r * 0.75, cy + r * 0.95), rgba(top), rgba(bot),
               shape="ellipse", width=2.2)
    p.poly([(cx, cy - r * 0.45), (cx + r * 0.35, cy), (cx + r * 0.14, cy), (cx + r * 0.14, cy + r * 0.5),
            (cx - r * 0.14, cy + r * 0.5), (cx - r * 0.14, cy), (cx - r * 0.35, cy)], fill=WHITE, width=1.4)
    p.circle(cx - r * 0.38, cy - r * 0.15, r * 0.1, fill=(255, 255, 255, 200), width=0)


def banana(p, cx, cy, r, peeled=False):
    y1, y2 = (255, 232, 90, 255), (236, 176, 30, 255)
    if not peeled:
        p.arc((cx - r * 1.1, cy - r * 1.3, cx + r * 0.9, cy + r * 0.7), 20, 150, fill=OUTLINE, width=r * 0.62)
        p.arc((cx - r * 1.1 + 1.5, cy - r * 1.3 + 1, cx + r * 0.9 - 1.5, cy + r * 0.7 - 1), 22, 148, fill=y2,
              width=r * 0.5)
        p.arc((cx - r * 1.0, cy - r * 1.2, cx + r * 0.8, cy + r * 0.6), 40, 130, fill=y1, width=r * 0.22)
        p.circle(cx + r * 0.78, cy - r * 0.28, r * 0.1, fill=(110, 70, 30, 255), width=1)
    else:
        # a peel lying flat: three flaps around a dark stem
        for ang in (-150, -90, -30):
            a = math.radians(ang)
            ex, ey = cx + math.cos(a) * r * 0.95, cy + r * 0.45 + math.sin(a) * r * 0.55
            p.poly([(cx - r * 0.18, cy + r * 0.5), (ex, ey), (cx + r * 0.18, cy + r * 0.5)], fill=y1, width=2)
        p.ellipse((cx - r * 0.9, cy + r * 0.35, cx + r * 0.9, cy + r * 0.8), fill=y2, width=2)
        p.rrect((cx - r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.45), 2, fill=(110, 70, 30, 255), width=1.4)


def burr(p, cx, cy, r, flat=False):
    g1, g2 = (170, 220, 70, 255), (90, 150, 30, 255)
    sy = 0.55 if flat else 1.0
    oy = r * 0.35 if flat else 0
    spikes = []
    for i in range(16):
        a = math.radians(i * 22.5)
        rr = r if i % 2 == 0 else r * 0.7
        spikes.append((cx + math.cos(a) * rr, cy + oy + math.sin(a) * rr * sy))
    p.poly(spikes, fill=g2, width=2)
    p.ellipse((cx - r * 0.6, cy + oy - r * 0.6 * sy, cx + r * 0.6, cy + oy + r * 0.6 * sy), fill=g1, width=0)
    if not flat:
        p.circle(cx - r * 0.22, cy - r * 0.1, r * 0.1, fill=OUTLINE, width=0)
        p.circle(cx + r * 0.22, cy - r * 0.1, r * 0.1, fill=OUTLINE, width=0)
        p.arc((cx - r * 0.25, cy - r * 0.1, cx + r * 0.25, cy + r * 0.3), 20, 160, fill=OUTLINE, width=1.4)


def bucket(p, cx, cy, r):
    p.arc((cx - r * 0.6, cy - r * 1.05, cx + r * 0.6, cy + r * 0.1), 180, 360, fill=OUTLINE, width=2.2)
    p.poly([(cx - r * 0.85, cy - r * 0.5), (cx + r * 0.85, cy - r * 0.5), (cx + r * 0.62, cy + r * 0.9),
            (cx - r * 0.62, cy + r * 0.9)], fill=(80, 150, 235, 255), width=2.2)
    p.ellipse((cx - r * 0.85, cy - r * 0.68, cx + r * 0.85, cy - r * 0.32), fill=(150, 220, 255, 255), width=2)
    p.rect((cx - r * 0.72, cy + r * 0.05, cx + r * 0.72, cy + r * 0.17), (40, 90, 170, 255))
    p.circle(cx - r * 0.45, cy - r * 0.05, r * 0.09, fill=(255, 255, 255, 200), width=0)


def rocket(p, cx, cy, r):
    p.poly([(cx - r * 0.3, cy + r * 0.5), (cx - r * 0.75, cy + r * 0.85), (cx - r * 0.3, cy + r * 0.05)],
           fill=(236, 60, 60, 255), width=2)
    p.poly([(cx + r * 0.3, cy + r * 0.5), (cx + r * 0.75, cy + r * 0.85), (cx + r * 0.3, cy + r * 0.05)],
           fill=(236, 60, 60, 255), width=2)
    p.poly([(cx - r * 0.2, cy + r * 0.7), (cx, cy + r * 1.0), (cx + r * 0.2, cy + r * 0.7)],
           fill=(255, 190, 40, 255), width=1.5)
    p.gradient((cx - r * 0.36, cy - r * 0.95, cx + r * 0.36, cy + r * 0.75), (250, 250, 255, 255),
               (170, 180, 200, 255), shape="ellipse", width=2.2)
    p.circle(cx, cy - r * 0.2, r * 0.17, fill=(110, 200, 255, 255), width=1.6)


def wings(p, cx, cy, r):
    for sx in (-1, 1):
        pts = [(cx, cy), (cx + sx * r * 0.95, cy - r * 0.7), (cx + sx * r * 0.85, cy - r * 0.2),
               (cx + sx * r * 0.95, cy + r * 0.1), (cx + sx * r * 0.6, cy + r * 0.3),
               (cx + sx * r * 0.7, cy + r * 0.55), (cx + sx * r * 0.2, cy + r * 0.4)]
        p.poly(pts, fill=(250, 252, 255, 255), width=2)
    p.poly([(cx, cy + r * 0.75), (cx - r * 0.42, cy + r * 0.05), (cx - r * 0.2, cy - r * 0.3),
            (cx, cy - r * 0.1), (cx + r * 0.2, cy - r * 0.3), (cx + r * 0.42, cy + r * 0.05)],
           fill=(240, 60, 90, 255), width=2)


def bonus_badge(p, cx, cy, r):
    p.poly(star_points(cx, cy, r, r * 0.78, n=12), fill=(255, 120, 40, 255), width=2)
    p.circle(cx, cy, r * 0.66, fill=(255, 220, 70, 255), width=1.6)
    p.text(cx, cy, "×1.5", r * 0.5, fill=(210, 40, 30, 255), stroke=WHITE, sw=1.2, kind="digit")


def one(size, draw, *args, pad=2):
    """A square image with one symbol drawn by `draw(p, cx, cy, r, ...)`."""
    p = Pen(size, size)
    draw(p, size / 2, size / 2, size / 2 - pad, *args)
    return p.done()


def cross(p, cx, cy, r):
    p.circle(cx, cy, r, fill=(230, 60, 50, 255), width=2.4)
    p.gloss((cx - r * 0.8, cy - r * 0.85, cx + r * 0.8, cy + r * 0.8), r * 0.5, 90)
    d = r * 0.42
    p.line([(cx - d, cy - d), (cx + d, cy + d)], fill=WHITE, width=r * 0.28)
    p.line([(cx + d, cy - d), (cx - d, cy + d)], fill=WHITE, width=r * 0.28)


def heart(p, cx, cy, r):
    # the classic parametric heart, r from its centre to the lobes' sides
    pts = []
    for k in range(48):
        t = 2 * math.pi * k / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * r / 16, cy - (y + 2.5) * r / 16))
    p.poly(pts, fill=(240, 60, 90, 255), width=2.2)
    p.ellipse((cx - r * 0.62, cy - r * 0.62, cx - r * 0.18, cy - r * 0.3), fill=(255, 255, 255, 120), width=0)


def lock(p, cx, cy, r):
    p.arc((cx - r * 0.5, cy - r * 0.95, cx + r * 0.5, cy + r * 0.1), 180, 360, fill=OUTLINE, width=r * 0.3)
    p.arc((cx - r * 0.5, cy - r * 0.95, cx + r * 0.5, cy + r * 0.1), 180, 360, fill=(200, 205, 215, 255),
          width=r * 0.16)
    p.rrect((cx - r * 0.75, cy - r * 0.4, cx + r * 0.75, cy + r * 0.8), r * 0.15, fill=(255, 200, 60, 255),
            width=2.4)
    p.circle(cx, cy + r * 0.1, r * 0.14, fill=OUTLINE, width=0)
