"""Cartoon drawing helpers shared by the image generators.

Every sprite is drawn at SS times its size and scaled down, which gives clean anti-aliased
outlines without a vector rasteriser. Coordinates are design units of the final image, y down;
the image has SCALE pixels a design unit (1, or 2 for the finer art of large outputs).
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

import texts

SS = 3  # supersampling factor
SCALE = 1  # output pixels per design unit
SCALED_ART = "2x"  # the folder below the asset root of the art at 2 pixels a unit; start-up names it too


def use_scale(scale):
    """Draws every later image at `scale` pixels a design unit."""
    global SCALE
    SCALE = scale

OUTLINE = (58, 34, 22, 255)
WHITE = (255, 255, 255, 255)

DIGIT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# the font words are drawn in, by language
WORD_FONTS = {"zh": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "en": DIGIT_FONT}

PALETTE = {
    "gold": ((255, 226, 92), (240, 160, 20)),
    "silver": ((236, 242, 250), (128, 146, 176)),
    "green": ((150, 232, 90), (52, 160, 40)),
    "orange": ((255, 196, 84), (236, 110, 24)),
    "red": ((255, 132, 112), (214, 40, 40)),
    "blue": ((120, 210, 255), (30, 120, 220)),
    "purple": ((214, 160, 255), (130, 70, 210)),
    "pink": ((255, 180, 214), (230, 90, 150)),
    "cream": ((255, 246, 214), (246, 214, 150)),
    "wood": ((236, 180, 110), (180, 110, 54)),
    "grey": ((210, 214, 220), (120, 126, 136)),
    "teal": ((130, 240, 220), (20, 160, 150)),
    "sky": ((130, 206, 255), (200, 238, 255)),
    "navy": ((60, 96, 190), (18, 34, 100)),
    "cocoa": ((150, 100, 64), (104, 64, 36)),
}


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def darker(c, f=0.7):
    return tuple(int(v * f) for v in c[:3]) + ((c[3],) if len(c) > 3 else (255,))


def lighter(c, f=0.5):
    return tuple(int(v + (255 - v) * f) for v in c[:3]) + ((c[3],) if len(c) > 3 else (255,))


_font_cache = {}


def font(size, kind="words"):
    """Digits have one font; words the current language's."""
    path = DIGIT_FONT if kind == "digit" else WORD_FONTS[texts.current()]
    key = (size, path)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, size)
    return _font_cache[key]


def fitted(s, size, max_w, kind="words", sw=2.0):
    """The largest size up to `size` at which `s` is at most `max_w` wide: longer words shrink
    to their place instead of running over it."""
    if max_w is None:
        return size
    while size > 6 and text_size(s, size, kind, sw)[0] > max_w:
        size -= 0.5
    return size


class Pen:
    """A supersampled RGBA canvas; every primitive is composited on its own layer."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), zoom=1):
        """A w × h drawing that comes out `zoom` times larger (the icons reuse sprite drawings)."""
        self.w, self.h = w * zoom * SCALE, h * zoom * SCALE
        self.ss = SS * zoom * SCALE
        self.img = Image.new("RGBA", (w * self.ss, h * self.ss), bg)

    # -- internals
    def _s(self, v):
        return v * self.ss

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.ss, y0 * self.ss, x1 * self.ss, y1 * self.ss]

    def _pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def _layer(self):
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        return layer, ImageDraw.Draw(layer)

    def _put(self, layer):
        self.img = Image.alpha_composite(self.img, layer)

    # -- primitives
    def rect(self, box, fill):
        layer, d = self._layer()
        d.rectangle(self._box(box), fill=fill)
        self._put(layer)

    def rrect(self, box, r, fill=None, outline=OUTLINE, width=2.0):
        layer, d = self._layer()
        d.rounded_rectangle(self._box(box), radius=r * self.ss, fill=fill,
                            outline=outline if width else None, width=int(width * self.ss))
        self._put(layer)

    def ellipse(self, box, fill=None, outline=OUTLINE, width=2.0):
        layer, d = self._layer()
        d.ellipse(self._box(box), fill=fill, outline=outline if width else None,
                  width=int(width * self.ss))
        self._put(layer)

    def circle(self, cx, cy, r, fill=None, outline=OUTLINE, width=2.0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def poly(self, pts, fill=None, outline=OUTLINE, width=2.0):
        layer, d = self._layer()
        p = self._pts(pts)
        if fill is not None:
            d.polygon(p, fill=fill)
        if width and outline is not None:
            d.line(p + [p[0]], fill=outline, width=int(width * self.ss), joint="curve")
            for x, y in p:
                r = width * self.ss / 2
                d.ellipse([x - r, y - r, x + r, y + r], fill=outline)
        self._put(layer)

    def line(self, pts, fill=OUTLINE, width=2.0, round_caps=True):
        layer, d = self._layer()
        p = self._pts(pts)
        d.line(p, fill=fill, width=int(width * self.ss), joint="curve")
        if round_caps:
            r = width * self.ss / 2
            for x, y in (p[0], p[-1]):
                d.ellipse([x - r, y - r, x + r, y + r], fill=fill)
        self._put(layer)

    def arc(self, box, start, end, fill=OUTLINE, width=2.0):
        layer, d = self._layer()
        d.arc(self._box(box), start, end, fill=fill, width=int(width * self.ss))
        self._put(layer)

    def gradient(self, box, top, bottom, shape="rrect", r=8, outline=OUTLINE, width=2.0):
        """Vertical gradient fill inside a rounded rectangle or an ellipse, then the outline."""
        x0, y0, x1, y1 = self._box(box)
        w, h = int(x1 - x0), int(y1 - y0)
        if w <= 0 or h <= 0:
            return
        grad = Image.new("RGBA", (w, h))
        gd = ImageDraw.Draw(grad)
        for y in range(h):
            t = y / max(1, h - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (
                int(top[3] + (bottom[3] - top[3]) * t) if len(top) > 3 and len(bottom) > 3 else 255,)
            gd.line([(0, y), (w, y)], fill=c)
        mask = Image.new("L", (w, h), 0)
        md = ImageDraw.Draw(mask)
        if shape == "ellipse":
            md.ellipse([0, 0, w - 1, h - 1], fill=255)
        else:
            md.rounded_rectangle([0, 0, w - 1, h - 1], radius=r * self.ss, fill=255)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(grad, (int(x0), int(y0)), mask)
        self._put(layer)
        if width:
            if shape == "ellipse":
                self.ellipse(box, None, outline, width)
            else:
                self.rrect(box, r, None, outline, width)

    def gloss(self, box, r=6, alpha=110):
        """The white highlight on the upper part of a shape."""
        x0, y0, x1, y1 = box
        self.rrect((x0, y0, x1, y0 + (y1 - y0) * 0.45), r, fill=(255, 255, 255, alpha), width=0)

    def text(self, cx, cy, s, size, fill=WHITE, stroke=OUTLINE, sw=2.0, kind="words", max_w=None):
        """Text centred on (cx, cy) with an outline, at most `max_w` wide when given."""
        size = fitted(s, size, max_w, kind, sw)
        layer, d = self._layer()
        f = font(int(size * self.ss), kind)
        sws = int(sw * self.ss)
        l, t, r, b = d.textbbox((0, 0), s, font=f, stroke_width=sws)
        x = cx * self.ss - (l + r) / 2
        y = cy * self.ss - (t + b) / 2
        d.text((x, y), s, font=f, fill=fill, stroke_width=sws, stroke_fill=stroke)
        self._put(layer)

    def text_on_baseline(self, cx, base_y, s, size, fill=WHITE, stroke=OUTLINE, sw=2.0, kind="words"):
        """Text centred on cx and standing on base_y, so a string of glyphs shares one baseline."""
        layer, d = self._layer()
        d.text((cx * self.ss, base_y * self.ss), s, font=font(int(size * self.ss), kind), fill=fill, anchor="ms",
               stroke_width=int(sw * self.ss), stroke_fill=stroke)
        self._put(layer)

    def paste(self, img, x, y):
        """Pastes a finished (final-size, SCALE pixels a unit) image at (x, y) in design units."""
        big = img.resize((img.width * self.ss // SCALE, img.height * self.ss // SCALE), Image.LANCZOS)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(big, (int(x * self.ss), int(y * self.ss)))
        self._put(layer)

    def done(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def text_size(s, size, kind="words", sw=2.0):
    d = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    l, t, r, b = d.textbbox((0, 0), s, font=font(int(size * SS), kind), stroke_width=int(sw * SS))
    return (r - l) / SS, (b - t) / SS


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blank(w, h, colour=(0, 0, 0, 0)):
    """A w × h image of one colour, at the current scale."""
    return Image.new("RGBA", (w * SCALE, h * SCALE), colour)


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def save_jpg(img, path, quality=86):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, progressive=False)
