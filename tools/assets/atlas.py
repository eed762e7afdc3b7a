"""Atlas packing and the property-list, bitmap-font and particle writers."""
import os

from PIL import Image

import art
from art import save_png

PAD = 1  # transparent gap between frames, pixels


class Frame:
    """One sprite frame: the drawn pixels and, when trimmed, where they sit in the source size."""

    def __init__(self, name, img, source=None, at=None):
        """`source` and `at` in design units; the image and what is written in its pixels."""
        self.name = name
        self.img = img
        self.source = tuple(v * art.SCALE for v in source) if source else img.size
        # top-left of the drawn pixels inside the source rectangle (y down)
        self.at = tuple(v * art.SCALE for v in at) if at is not None else ((self.source[0] - img.width) // 2,
                                                                            (self.source[1] - img.height) // 2)
        self.pos = None


def pack(frames, size, pad=PAD):
    """Skyline packing, tallest first, no rotation. Raises when the frames do not fit."""
    W, H = size
    skyline = [(0, 0, W)]  # segments (x, y, width)
    order = sorted(frames, key=lambda f: (-f.img.height, -f.img.width, f.name))
    for f in order:
        w, h = f.img.width + pad, f.img.height + pad
        best = None
        for i in range(len(skyline)):
            x = skyline[i][0]
            if x + w > W + pad:
                break
            # the height the frame would rest on across the segments it spans
            y, j, span = 0, i, 0
            while span < w and j < len(skyline):
                y = max(y, skyline[j][1])
                span += skyline[j][2]
                j += 1
            if span < w and x + w > W + pad:
                continue
            if y + h > H + pad:
                continue
            if best is None or (y + h, x) < (best[1] + h, best[0]):
                best = (x, y, i)
        if best is None:
            raise SystemExit(f"atlas {size}: no room for {f.name} {f.img.size}")
        x, y, i = best
        f.pos = (x, y)
        # raise the skyline under the frame
        new = []
        for sx, sy, sw in skyline:
            if sx + sw <= x or sx >= x + w:
                new.append((sx, sy, sw))
                continue
            if sx < x:
                new.append((sx, sy, x - sx))
            if sx + sw > x + w:
                new.append((x + w, sy, sx + sw - (x + w)))
        new.append((x, y + h, w))
        new.sort()
        merged = []
        for seg in new:
            if merged and merged[-1][1] == seg[1] and merged[-1][0] + merged[-1][2] == seg[0]:
                merged[-1] = (merged[-1][0], seg[1], merged[-1][2] + seg[2])
            else:
                merged.append(seg)
        skyline = merged
    return frames


def _plist_frames(frames, size, texture_name):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        '<dict>',
        '    <key>frames</key>',
        '    <dict>',
    ]
    for f in sorted(frames, key=lambda f: f.name):
        x, y = f.pos
        w, h = f.img.size
        sw, sh = f.source
        ax, ay = f.at
        # offset: centre of the drawn rectangle relative to the source centre, y up
        ox = ax + w / 2 - sw / 2
        oy = sh / 2 - (ay + h / 2)
        lines += [
            f'        <key>{f.name}</key>',
            '        <dict>',
            f'            <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>',
            f'            <key>offset</key><string>{{{_num(ox)},{_num(oy)}}}</string>',
            '            <key>rotated</key><false/>',
            f'            <key>sourceColorRect</key><string>{{{{{ax},{ay}}},{{{w},{h}}}}}</string>',
            f'            <key>sourceSize</key><string>{{{sw},{sh}}}</string>',
            '        </dict>',
        ]
    lines += [
        '    </dict>',
        '    <key>metadata</key>',
        '    <dict>',
        '        <key>format</key><integer>2</integer>',
        f'        <key>realTextureFileName</key><string>{texture_name}</string>',
        f'        <key>size</key><string>{{{size[0]},{size[1]}}}</string>',
        f'        <key>textureFileName</key><string>{texture_name}</string>',
        '    </dict>',
        '</dict>',
        '</plist>',
        '',
    ]
    return "\n".join(lines)


def _num(v):
    return str(int(v)) if float(v).is_integer() else f"{v:g}"


def write_atlas(root, png_path, frames, size, fit_height=False):
    """Packs `frames` into an image of exactly `size` (design units) and writes the png and its
    plist. With `fit_height`, the image ends one transparent row (as between frames, for
    filtering) below the last row a frame uses: the rows below would be held in memory as
    transparent texels. At a larger scale the sheet, its gaps and every place are that many
    times larger, so the finer atlas has the same layout."""
    size = (size[0] * art.SCALE, size[1] * art.SCALE)
    pad = PAD * art.SCALE
    pack(frames, size, pad)
    if fit_height:
        size = (size[0], min(size[1], max(f.pos[1] + f.img.height for f in frames) + pad))
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for f in frames:
        sheet.paste(f.img, f.pos)
    save_png(sheet, os.path.join(root, png_path))
    plist = os.path.splitext(png_path)[0] + ".plist"
    with open(os.path.join(root, plist), "w", encoding="utf-8") as out:
        out.write(_plist_frames(frames, size, os.path.basename(png_path)))
    return [f.name for f in frames]


def write_bmfont(root, fnt_path, face, glyphs, line_height, base):
    """glyphs: list of (char, image, yoffset). Writes the text .fnt and its one PNG page."""
    frames = [Frame(f"g{ord(c)}", img) for c, img, _ in glyphs]
    width = 256
    while True:
        try:
            pack(frames, (width, width // 2))
            break
        except SystemExit:
            width *= 2
    size = (width, width // 2)
    page = os.path.splitext(os.path.basename(fnt_path))[0] + ".png"
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for f in frames:
        sheet.paste(f.img, f.pos)
    save_png(sheet, os.path.join(root, os.path.dirname(fnt_path), page))
    lines = [
        f'info face="{face}" size={line_height} bold=1 italic=0 charset="" unicode=1 '
        f'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0',
        f'common lineHeight={line_height} base={base} scaleW={size[0]} scaleH={size[1]} '
        f'pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4',
        f'page id=0 file="{page}"',
        f'chars count={len(glyphs)}',
    ]
    for (c, img, yoff), f in zip(glyphs, frames):
        x, y = f.pos
        lines.append(f'char id={ord(c):<5} x={x:<5} y={y:<5} width={img.width:<5} '
                     f'height={img.height:<5} xoffset=0     yoffset={yoff:<5} '
                     f'xadvance={img.width - 2:<5} page=0  chnl=15')
    lines.append("kernings count=0")
    with open(os.path.join(root, fnt_path), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def write_plist_dict(path, entries):
    """A flat property-list dict; values are int, float, str or bool, written in key order."""
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        '<dict>',
    ]
    for k in sorted(entries):
        v = entries[k]
        lines.append(f'    <key>{k}</key>')
        if isinstance(v, bool):
            lines.append('    <true/>' if v else '    <false/>')
        elif isinstance(v, int):
            lines.append(f'    <integer>{v}</integer>')
        elif isinstance(v, float):
            lines.append(f'    <real>{v:g}</real>')
        else:
            lines.append(f'    <string>{v}</string>')
    lines += ['</dict>', '</plist>', '']
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
