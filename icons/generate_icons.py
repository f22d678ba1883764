#!/usr/bin/python3
"""Draws the program's icon and writes every picture and packaging file in
this folder: the PNGs at 16, 24, 32, 48, 64, 128 and 256 px, 128x128@2x.png,
icon.ico (16 to 256 px) and icon.icns.

Run with the system Python (it needs python3-pil and fonts-dejavu-core):
    /usr/bin/python3 icons/generate_icons.py
The outputs are committed; the build reads icons/32x32.png and icon.ico.
"""

import io
import math
import pathlib
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CONDENSED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"

GROUND = (54, 13, 4)
GLOBE = (207, 173, 105)
GRID = (160, 118, 62)
LETTER = (236, 165, 73)
EDGE = (212, 89, 38)
SUBTITLE = (252, 238, 210)

# Drawn large and scaled down, so edges stay smooth at every size.
SUPERSAMPLE = 8


def font(px):
    return ImageFont.truetype(FONT, max(1, int(px)))


def draw_globe(size, grid_lines):
    """Dark ground with the tan globe and its grid, at `size` pixels."""
    im = Image.new("RGB", (size, size), GROUND)
    globe = Image.new("RGB", (size, size), GLOBE)
    g = ImageDraw.Draw(globe)
    c = size / 2
    r = size * 0.47
    line = max(1, round(size * 0.018))
    # Longitudes: ellipses narrowing towards the center meridian.
    for k in range(1, grid_lines + 1):
        half = r * math.cos(k * math.pi / (2 * (grid_lines + 1)))
        g.ellipse((c - half, c - r, c + half, c + r), outline=GRID, width=line)
    g.line((c, c - r, c, c + r), fill=GRID, width=line)
    # Latitudes: horizontal chords, evenly spaced in angle.
    for k in range(-grid_lines, grid_lines + 1):
        y = c + r * math.sin(k * math.pi / (2 * (grid_lines + 1)))
        g.line((0, y, size, y), fill=GRID, width=line)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse((c - r, c - r, c + r, c + r), fill=255)
    im.paste(globe, (0, 0), mask)
    ImageDraw.Draw(im).ellipse((c - r, c - r, c + r, c + r), outline=GRID, width=line)
    return im


def draw_word(d, text, center_x, center_y, px, stroke):
    """One row of logo lettering: a red-orange shadow, then orange letters
    with red-orange edges."""
    f = font(px)
    shadow = max(1, round(px * 0.07))
    kwargs = dict(font=f, anchor="mm", stroke_width=stroke, stroke_fill=EDGE)
    d.text((center_x + shadow, center_y + shadow), text, fill=EDGE, **kwargs)
    d.text((center_x, center_y), text, fill=LETTER, **kwargs)


def fit(text, px, width):
    """The largest size not above `px` at which `text` fits in `width`."""
    while px > 1:
        left, _, right, _ = font(px).getbbox(text)
        if right - left <= width:
            return px
        px -= 1
    return px


def large_picture(size):
    """The full artwork: globe, "VEL" / "MORA", and from 64 px the subtitle."""
    big = size * SUPERSAMPLE
    im = draw_globe(big, grid_lines=3)
    d = ImageDraw.Draw(im)
    c = big / 2
    px = fit("MORA", round(big * 0.30), big * 0.74)
    stroke = max(1, round(px * 0.06))
    with_subtitle = size >= 64
    top = c - px * (0.62 if with_subtitle else 0.52)
    draw_word(d, "VEL", c, top, px, stroke)
    draw_word(d, "MORA", c, top + px * 1.02, px, stroke)
    if with_subtitle:
        sub_px = round(big * 0.085)
        f = font(sub_px)
        y = top + px * 1.02 + px * 0.62 + sub_px * 0.75
        left, upper, right, lower = d.textbbox((c, y), "DESKTOP", font=f, anchor="mm")
        pad = sub_px * 0.35
        d.rounded_rectangle((left - pad * 1.6, upper - pad, right + pad * 1.6, lower + pad),
                            radius=pad * 1.4, fill=GROUND)
        d.text((c, y), "DESKTOP", font=f, anchor="mm", fill=SUBTITLE)
    return im.resize((size, size), Image.LANCZOS)


def small_picture(size):
    """16 to 32 px: one grid line each way and only as much lettering as stays
    legible. The globe is drawn large and scaled down; the letters are drawn
    at the final size, where the font's hinting keeps them crisp: a single
    "V" at 16 and 24 px, "VEL" / "MORA" in condensed letters at 32 px."""
    im = draw_globe(size * SUPERSAMPLE, grid_lines=1).resize((size, size), Image.LANCZOS)
    c = size / 2
    if size < 32:
        d = ImageDraw.Draw(im)
        f = font(round(size * 0.86))
        d.text((c + 1, c + 1), "V", font=f, anchor="mm", fill=EDGE)
        d.text((c, c), "V", font=f, anchor="mm", fill=LETTER)
        return im
    # Drawn on a wider sheet and squeezed, so four letters fit the globe.
    px = round(size * 0.34)
    squeeze = 0.8
    sheet = Image.new("RGBA", (size * 2, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(sheet)
    f = ImageFont.truetype(CONDENSED_FONT, px)
    for text, y in [("VEL", c - px * 0.5), ("MORA", c + px * 0.5)]:
        d.text((size + 1, y + 1), text, font=f, anchor="mm", fill=EDGE)
        d.text((size, y), text, font=f, anchor="mm", fill=LETTER)
    width = round(size * 2 * squeeze)
    sheet = sheet.resize((width, size), Image.LANCZOS)
    im.paste(sheet, (round(c - width / 2), 0), sheet)
    return im


def picture(size):
    im = small_picture(size) if size <= 32 else large_picture(size)
    return im.convert("RGBA")  # alpha 255 everywhere


def png_bytes(im):
    out = io.BytesIO()
    im.save(out, format="PNG", optimize=True)
    return out.getvalue()


def write_ico(path, pictures):
    """An icon file whose entries are PNG streams, smallest first."""
    entries = sorted(pictures.items())
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    blobs = b""
    for size, data in entries:
        dim = 0 if size >= 256 else size  # 0 means 256 in the directory
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    path.write_bytes(header + directory + blobs)


def write_icns(path, pictures):
    """A macOS icon container with PNG entries."""
    kinds = [(b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128),
             (b"ic08", 256), (b"ic09", 512), (b"ic10", 1024)]
    body = b""
    for kind, size in kinds:
        data = pictures[size]
        body += kind + struct.pack(">I", 8 + len(data)) + data
    path.write_bytes(b"icns" + struct.pack(">I", 8 + len(body)) + body)


def main():
    sizes = [16, 24, 32, 48, 64, 128, 256, 512, 1024]
    pictures = {size: png_bytes(picture(size)) for size in sizes}
    for size in [16, 24, 32, 48, 64, 128, 256]:
        (HERE / f"{size}x{size}.png").write_bytes(pictures[size])
    (HERE / "128x128@2x.png").write_bytes(pictures[256])
    write_ico(HERE / "icon.ico", {s: pictures[s] for s in [16, 24, 32, 48, 64, 256]})
    write_icns(HERE / "icon.icns", pictures)


if __name__ == "__main__":
    main()
