"""Buttons, panels and boxes in the game's one cartoon style."""
from art import OUTLINE, PALETTE, WHITE, Pen, darker, lighter, rgba, text_size


def button(w, h, caption="", color="orange", pressed=False, size=None, icon=None, r=None):
    """A chunky rounded button; the pressed look is darker and sits 2 px lower."""
    top, bot = PALETTE[color]
    if pressed:
        top, bot = darker(top, 0.85), darker(bot, 0.85)
    p = Pen(w, h)
    r = r if r is not None else min(h / 2.6, 18)
    drop = 2 if pressed else 0
    # the base (3-D edge) below the face
    p.rrect((1.5, 4.5, w - 1.5, h - 1.5), r, fill=rgba(darker(bot, 0.7)), width=2.2)
    p.gradient((1.5, 1.5 + drop, w - 1.5, h - 5 + drop), rgba(lighter(top, 0.2)), rgba(bot), r=r, width=2.2)
    p.gloss((6, 4 + drop, w - 6, h - 8 + drop), r * 0.7, 90 if not pressed else 50)
    cx, cy = w / 2, (h - 3.5) / 2 + drop
    if icon is not None:
        icon(p, cx, cy, min(w, h) * 0.32)
    if caption:
        p.text(cx, cy, caption, size or h * 0.42, fill=WHITE, stroke=rgba(darker(bot, 0.55)), sw=max(1.5, h / 28),
               max_w=w - 16)
    return p.done()


def round_button(d, draw_icon, color="orange", pressed=False, caption=""):
    """A round button with a symbol; used for the run's controls."""
    top, bot = PALETTE[color]
    if pressed:
        top, bot = darker(top, 0.8), darker(bot, 0.8)
    p = Pen(d, d)
    p.circle(d / 2, d / 2 + 1.5, d / 2 - 2, fill=rgba(darker(bot, 0.65)), width=2.4)
    drop = 1.5 if pressed else 0
    p.gradient((2, 2 + drop, d - 2, d - 4 + drop), rgba(lighter(top, 0.25)), rgba(bot), shape="ellipse",
               width=2.4)
    p.ellipse((d * 0.18, d * 0.1 + drop, d * 0.82, d * 0.48 + drop), fill=(255, 255, 255, 70 if pressed else 100),
              width=0)
    if draw_icon:
        # with a caption below, the symbol shrinks and rises so the two do not touch
        if caption:
            draw_icon(p, d / 2, d * 0.42 + drop, d * 0.24)
        else:
            draw_icon(p, d / 2, d / 2 - 1 + drop, d * 0.3)
    if caption:
        p.text(d / 2, d * 0.76 + drop, caption, d * 0.18, fill=WHITE, stroke=rgba(darker(bot, 0.5)), sw=1.5,
               max_w=d * 0.62)
    return p.done()


def panel(w, h, title="", color="cream", title_color="orange", r=22, pen=None):
    """A cream board with a thick outline and, optionally, a title ribbon at the top."""
    top, bot = PALETTE[color]
    p = pen or Pen(w, h)
    ty = 26 if title else 0
    p.rrect((3, ty + 5, w - 3, h - 1), r, fill=rgba(darker(bot, 0.75)), width=3)
    p.gradient((3, ty + 2, w - 3, h - 6), rgba(top), rgba(bot), r=r, width=3)
    p.rrect((12, ty + 12, w - 12, h - 16), r * 0.6, fill=(255, 255, 255, 70), outline=(255, 255, 255, 140),
            width=1.5)
    if title:
        tt, tb = PALETTE[title_color]
        # the ribbon fits its words, with room for the ends
        tw = min(w - 40, max(160, text_size(title, 28, sw=2.5)[0] + 56))
        x0 = (w - tw) / 2
        p.poly([(x0 - 16, 12), (x0 + 4, 12), (x0 + 4, 48), (x0 - 16, 48), (x0 - 6, 30)],
               fill=rgba(darker(tb, 0.8)), width=2.4)
        p.poly([(x0 + tw + 16, 12), (x0 + tw - 4, 12), (x0 + tw - 4, 48), (x0 + tw + 16, 48),
                (x0 + tw + 6, 30)], fill=rgba(darker(tb, 0.8)), width=2.4)
        p.gradient((x0, 2, x0 + tw, 50), rgba(tt), rgba(tb), r=10, width=2.6)
        p.gloss((x0 + 6, 5, x0 + tw - 6, 46), 8, 80)
        p.text(w / 2, 25, title, 28, fill=WHITE, stroke=rgba(darker(tb, 0.5)), sw=2.5, max_w=tw - 24)
    return p if pen else p.done()


def box(w, h, color="wood", r=None, inner=True):
    """A sunken box for numbers (coin box, level box, skill boxes)."""
    top, bot = PALETTE[color]
    p = Pen(w, h)
    r = r if r is not None else h / 2.2
    p.gradient((1.5, 1.5, w - 1.5, h - 1.5), rgba(top), rgba(bot), r=r, width=2.2)
    if inner:
        p.rrect((5, 5, w - 5, h - 5), r * 0.7, fill=(60, 30, 10, 90), outline=(255, 255, 255, 120), width=1.2)
    return p.done()


def bar(w, h, color, track=False):
    """A rounded bar: the track (dark, sunken) or the fill (bright, glossy)."""
    p = Pen(w, h)
    r = h / 2
    if track:
        p.rrect((1, 1, w - 1, h - 1), r, fill=(70, 44, 30, 230), width=2)
        p.rrect((3, 3, w - 3, h / 2), r * 0.6, fill=(0, 0, 0, 60), width=0)
    else:
        top, bot = PALETTE[color]
        p.gradient((1, 1, w - 1, h - 1), rgba(lighter(top, 0.2)), rgba(bot), r=r, width=2)
        p.gloss((4, 2.5, w - 4, h - 2), r * 0.5, 110)
    return p.done()


def caption(text, size, color=(255, 255, 255), stroke=OUTLINE, w=None, h=None, sw=2.0, kind="words"):
    """A text image trimmed to its size (or a fixed w × h with the text centred)."""
    tw, th = text_size(text, size, kind, sw)
    W = int(w or tw + 4)
    H = int(h or th + 4)
    p = Pen(W, H)
    p.text(W / 2, H / 2, text, size, fill=rgba(color), stroke=rgba(stroke), sw=sw, kind=kind, max_w=W - 2)
    return p.done()
