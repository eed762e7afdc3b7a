"""The fourteen pets, in pet-id order; the pet screen's portraits and the pet armature share them."""
import math

from art import OUTLINE, WHITE, rgba, star_points


def face(p, cx, cy, r, eye=0.16, gap=0.32, mouth=True, cheeks=True):
    for sx in (-1, 1):
        ex = cx + sx * r * gap
        p.ellipse((ex - r * eye * 0.8, cy - r * eye, ex + r * eye * 0.8, cy + r * eye), fill=OUTLINE, width=0)
        p.circle(ex - r * eye * 0.25, cy - r * eye * 0.4, r * eye * 0.35, fill=WHITE, width=0)
        if cheeks:
            p.ellipse((ex + sx * r * 0.12 - r * 0.12, cy + r * 0.2, ex + sx * r * 0.12 + r * 0.12, cy + r * 0.34),
                      fill=(255, 120, 140, 150), width=0)
    if mouth:
        p.arc((cx - r * 0.16, cy + r * 0.05, cx + r * 0.16, cy + r * 0.32), 20, 160, fill=OUTLINE, width=max(1.4, r * 0.06))


def blob(p, cx, cy, rx, ry, col, width=2.4):
    light = tuple(min(255, int(v + (255 - v) * 0.45)) for v in col[:3]) + (255,)
    p.gradient((cx - rx, cy - ry, cx + rx, cy + ry), light, rgba(col), shape="ellipse", width=width)
    p.ellipse((cx - rx * 0.55, cy - ry * 0.8, cx - rx * 0.05, cy - ry * 0.45), fill=(255, 255, 255, 110), width=0)


def big_head_fish(p, cx, cy, r):
    p.poly([(cx + r * 0.55, cy), (cx + r, cy - r * 0.45), (cx + r * 0.92, cy + r * 0.45)], fill=(60, 140, 230, 255))
    blob(p, cx - r * 0.1, cy, r * 0.78, r * 0.7, (80, 170, 255))
    p.poly([(cx - r * 0.2, cy - r * 0.62), (cx + r * 0.15, cy - r * 0.95), (cx + r * 0.3, cy - r * 0.55)],
           fill=(60, 140, 230, 255))
    face(p, cx - r * 0.3, cy - r * 0.05, r * 0.8)


def snow_puff(p, cx, cy, r):
    for a in range(0, 360, 45):
        p.circle(cx + math.cos(math.radians(a)) * r * 0.55, cy + math.sin(math.radians(a)) * r * 0.55, r * 0.35,
                 fill=(245, 250, 255, 255), width=2)
    blob(p, cx, cy, r * 0.7, r * 0.7, (225, 238, 255), width=0)
    for a in range(0, 180, 60):
        dx, dy = math.cos(math.radians(a)) * r * 0.22, math.sin(math.radians(a)) * r * 0.22
        p.line([(cx + r * 0.55 - dx, cy - r * 0.6 - dy), (cx + r * 0.55 + dx, cy - r * 0.6 + dy)],
               fill=(90, 170, 255, 255), width=2.4)
    face(p, cx, cy + r * 0.05, r * 0.8)


def octo_kid(p, cx, cy, r):
    for i in range(5):
        x = cx - r * 0.6 + i * r * 0.3
        p.ellipse((x - r * 0.13, cy + r * 0.2, x + r * 0.13, cy + r * 0.95), fill=(255, 150, 70, 255), width=2)
    blob(p, cx, cy - r * 0.1, r * 0.72, r * 0.65, (255, 160, 70))
    for a in range(0, 360, 30):
        p.line([(cx + math.cos(math.radians(a)) * r * 0.78, cy - r * 0.1 + math.sin(math.radians(a)) * r * 0.72),
                (cx + math.cos(math.radians(a)) * r * 0.95, cy - r * 0.1 + math.sin(math.radians(a)) * r * 0.88)],
               fill=(255, 210, 40, 255), width=2.4)
    face(p, cx, cy - r * 0.1, r * 0.8)


def ice_kid(p, cx, cy, r):
    for dx, dy, rr in ((-0.45, 0.15, 0.42), (0.45, 0.15, 0.42), (0, -0.15, 0.55)):
        p.circle(cx + dx * r, cy + dy * r, rr * r, fill=(200, 236, 255, 255), width=2.2)
    blob(p, cx, cy + r * 0.1, r * 0.75, r * 0.45, (170, 220, 255), width=0)
    face(p, cx, cy + r * 0.05, r * 0.75)


def butterfly(p, cx, cy, r):
    for sx in (-1, 1):
        p.ellipse((cx + sx * r * 0.1 - (r * 0.85 if sx < 0 else 0), cy - r * 0.85, cx + sx * r * 0.1 + (r * 0.85 if sx > 0 else 0),
                   cy + r * 0.05), fill=(200, 130, 255, 255), width=2.2)
        p.ellipse((cx + sx * r * 0.1 - (r * 0.6 if sx < 0 else 0), cy - r * 0.05, cx + sx * r * 0.1 + (r * 0.6 if sx > 0 else 0),
                   cy + r * 0.65), fill=(255, 150, 220, 255), width=2.2)
        p.circle(cx + sx * r * 0.5, cy - r * 0.4, r * 0.15, fill=(255, 240, 120, 255), width=1.4)
    blob(p, cx, cy, r * 0.22, r * 0.55, (110, 70, 160))
    face(p, cx, cy - r * 0.3, r * 0.35, mouth=False, cheeks=False)


def firefly(p, cx, cy, r):
    p.circle(cx, cy, r * 0.95, fill=(230, 255, 120, 70), width=0)
    for a in range(0, 360, 20):
        p.line([(cx, cy), (cx + math.cos(math.radians(a)) * r * 0.72, cy + math.sin(math.radians(a)) * r * 0.72)],
               fill=(90, 170, 50, 255), width=3)
    blob(p, cx, cy, r * 0.62, r * 0.62, (140, 220, 80))
    face(p, cx, cy, r * 0.7)


def ufo(p, cx, cy, r):
    p.ellipse((cx - r * 0.45, cy - r * 0.75, cx + r * 0.45, cy + r * 0.05), fill=(170, 240, 255, 230), width=2.2)
    face(p, cx, cy - r * 0.35, r * 0.4, cheeks=False)
    p.gradient((cx - r, cy - r * 0.2, cx + r, cy + r * 0.4), (220, 226, 236, 255), (130, 140, 160, 255),
               shape="ellipse", width=2.4)
    for i in range(5):
        p.circle(cx - r * 0.6 + i * r * 0.3, cy + r * 0.12, r * 0.07, fill=(255, 230, 80, 255), width=1)


def ladybug(p, cx, cy, r):
    p.circle(cx - r * 0.55, cy - r * 0.1, r * 0.35, fill=(50, 40, 40, 255), width=2)
    blob(p, cx + r * 0.1, cy, r * 0.75, r * 0.68, (236, 50, 50))
    p.line([(cx + r * 0.1, cy - r * 0.68), (cx + r * 0.1, cy + r * 0.68)], fill=OUTLINE, width=2.4)
    for dx, dy in ((-0.25, -0.3), (0.45, -0.3), (-0.2, 0.3), (0.4, 0.3)):
        p.circle(cx + dx * r, cy + dy * r, r * 0.13, fill=OUTLINE, width=0)
    face(p, cx - r * 0.58, cy - r * 0.1, r * 0.35, mouth=False, cheeks=False)
    p.rrect((cx - r * 0.9, cy - r * 0.55, cx - r * 0.2, cy - r * 0.42), 2, fill=(80, 80, 90, 255), width=1.4)


def little_star(p, cx, cy, r):
    p.poly(star_points(cx, cy + r * 0.05, r * 0.98, r * 0.5), fill=(255, 200, 40, 255), width=2.4)
    p.poly(star_points(cx, cy, r * 0.7, r * 0.36), fill=(255, 236, 120, 255), width=0)
    face(p, cx, cy + r * 0.05, r * 0.55)


def peach(p, cx, cy, r):
    p.ellipse((cx - r * 0.1, cy - r * 1.0, cx + r * 0.55, cy - r * 0.6), fill=(90, 190, 80, 255), width=2)
    blob(p, cx, cy + r * 0.05, r * 0.78, r * 0.75, (255, 150, 170))
    p.arc((cx - r * 0.4, cy - r * 0.7, cx + r * 0.2, cy + r * 0.2), 280, 350, fill=(230, 100, 130, 255), width=2)
    face(p, cx, cy + r * 0.1, r * 0.75)


def gold_cake(p, cx, cy, r):
    p.gradient((cx - r * 0.8, cy - r * 0.45, cx + r * 0.8, cy + r * 0.7), (255, 236, 120, 255), (236, 170, 40, 255),
               r=10, width=2.4)
    p.rrect((cx - r * 0.85, cy - r * 0.7, cx + r * 0.85, cy - r * 0.3), 8, fill=(255, 250, 235, 255), width=2.2)
    p.circle(cx, cy - r * 0.8, r * 0.16, fill=(236, 40, 60, 255), width=1.8)
    face(p, cx, cy + r * 0.15, r * 0.7)


def barrel_fish(p, cx, cy, r):
    p.poly([(cx - r * 0.4, cy - r * 0.5), (cx - r * 0.1, cy - r * 1.0), (cx + r * 0.1, cy - r * 0.45)],
           fill=(90, 200, 255, 255), width=2)
    p.gradient((cx - r * 0.7, cy - r * 0.55, cx + r * 0.7, cy + r * 0.85), (214, 156, 96, 255), (160, 100, 50, 255),
               r=12, width=2.4)
    for y in (-0.2, 0.5):
        p.rect((cx - r * 0.7, cy + y * r, cx + r * 0.7, cy + y * r + r * 0.1), (110, 110, 120, 255))
    face(p, cx, cy + r * 0.12, r * 0.6)


def squid(p, cx, cy, r):
    for i in range(6):
        x = cx - r * 0.55 + i * r * 0.22
        p.line([(x, cy + r * 0.2), (x + math.sin(i) * r * 0.15, cy + r * 0.95)], fill=(120, 80, 170, 255),
               width=r * 0.14)
    p.poly([(cx, cy - r), (cx + r * 0.65, cy + r * 0.35), (cx - r * 0.65, cy + r * 0.35)], fill=(150, 100, 210, 255),
           width=2.4)
    face(p, cx, cy + r * 0.05, r * 0.6)


def rice_uncle(p, cx, cy, r):
    p.poly([(cx, cy - r * 0.9), (cx + r * 0.85, cy + r * 0.7), (cx - r * 0.85, cy + r * 0.7)],
           fill=(250, 250, 245, 255), width=2.4)
    p.rect((cx - r * 0.45, cy + r * 0.25, cx + r * 0.45, cy + r * 0.7), (40, 70, 50, 255))
    face(p, cx, cy - r * 0.05, r * 0.6, mouth=False)
    for sx in (-1, 1):
        p.ellipse((cx + sx * r * 0.02 - (r * 0.32 if sx < 0 else 0), cy + r * 0.06,
                   cx + sx * r * 0.02 + (r * 0.32 if sx > 0 else 0), cy + r * 0.2), fill=(80, 50, 30, 255), width=0)


PET_PORTRAITS = [big_head_fish, snow_puff, octo_kid, ice_kid, butterfly, firefly, ufo, ladybug, little_star, peach,
                 gold_cake, barrel_fish, squid, rice_uncle]
PET_MOVEMENTS = ["wenzi", "xuehua", "taiyang", "yun", "hudie", "yingguangban", "feichuan", "jiachong", "xingxing",
                 "huahua", "mumu", "xiaoyu", "zhangyu", "bianbian"]
