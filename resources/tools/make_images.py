#!/usr/bin/env python3
"""Draws Numira's logo and icons.

Usage: python3 resources/tools/make_images.py [resources-dir]

Standard library only, so anyone can regenerate the images on a bare
machine, and the output is byte-for-byte reproducible.

Design: a navy board of number cells. Primes are lit (2, where the sieve
starts, in green; the others in red), composites are dimmed to blue and 1,
which is neither, stays grey. The logo adds the sieve bowl underneath.
"""

import math
import os
import struct
import sys
import zlib

NAVY = (0x1B, 0x2A, 0x5C)
COMPOSITE = (0x4A, 0x74, 0xB8)
PRIME = (0xE0, 0x3A, 0x3E)
FIRST_PRIME = (0x2E, 0xA8, 0x5A)
ONE = (0xC9, 0xD1, 0xDE)
BOWL = (0x2F, 0x6F, 0xD0)
WHITE = (0xFF, 0xFF, 0xFF)


def is_prime(n):
    return n > 1 and all(n % d for d in range(2, int(math.isqrt(n)) + 1))


def cell_colour(n):
    if n == 1:
        return ONE
    if n == 2:
        return FIRST_PRIME
    return PRIME if is_prime(n) else COMPOSITE


# --- a tiny anti-aliased rasteriser built on signed distances ----------------


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def lower_half_ellipse(cx, cy, rx, ry):
    def sdf(x, y):
        # Scaled implicit distance; exact enough for a one-pixel edge blend.
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(u, v)
        if k == 0.0:
            return max(-min(rx, ry), cy - y)
        grad = math.hypot(u / rx, v / ry) / k
        return max((k - 1.0) / grad, cy - y)

    return sdf, (cx - rx, cy, cx + rx, cy + ry)


class Canvas:
    """Straight-alpha RGBA pixels, row 0 at the top."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def paint(self, shape, colour, hard=False):
        sdf, (x0, y0, x1, y1) = shape
        xa, ya = max(0, int(x0) - 1), max(0, int(y0) - 1)
        xb, yb = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        for y in range(ya, yb):
            for x in range(xa, xb):
                cover = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                if hard:
                    cover = 1.0 if cover >= 0.5 else 0.0
                if cover > 0.0:
                    self._over(y * self.w + x, colour, cover)

    def _over(self, i, rgb, a):
        dst = self.px[i]
        da = dst[3] / 255.0
        oa = a + da * (1.0 - a)
        for c in range(3):
            dst[c] = round((rgb[c] * a + dst[c] * da * (1.0 - a)) / oa)
        dst[3] = round(oa * 255.0)

    def rows(self):
        for y in range(self.h):
            yield self.px[y * self.w:(y + 1) * self.w]


# --- the shared board design -------------------------------------------------


def draw_board(cv, x0, y0, size, side, margin, cell, gap, corner, cell_corner, hard=False):
    """A side x side board of the numbers 1.. laid out row by row."""
    cv.paint(rounded_rect(x0, y0, x0 + size, y0 + size, corner), NAVY, hard)
    for n in range(1, side * side + 1):
        row, col = divmod(n - 1, side)
        cx = x0 + margin + col * (cell + gap)
        cy = y0 + margin + row * (cell + gap)
        cv.paint(rounded_rect(cx, cy, cx + cell, cy + cell, cell_corner), cell_colour(n), hard)


# Per-size layouts keep every cell edge on a whole pixel, so small icons stay
# crisp instead of being a blurred copy of the big one.
ICON_LAYOUTS = {
    # size: (margin, cell, gap, board corner, cell corner)
    32: (3, 5, 2, 4, 0),
    48: (5, 8, 2, 6, 1),
    256: (24, 40, 16, 32, 6),
}
ICON_SIDE = 4


def icon_canvas(size):
    margin, cell, gap, corner, cell_corner = ICON_LAYOUTS[size]
    assert 2 * margin + ICON_SIDE * cell + (ICON_SIDE - 1) * gap == size
    cv = Canvas(size, size)
    # At 32 pixels the icon goes into a 16-colour file with a one-bit mask,
    # so it is drawn without blended edges.
    draw_board(cv, 0, 0, size, ICON_SIDE, margin, cell, gap, corner, cell_corner, hard=(size == 32))
    return cv


def logo_canvas():
    w, h = 580, 689
    cv = Canvas(w, h, fill=WHITE + (255,))
    # 5 x 5 rather than the full 10 x 10: the logo is shown at about 67 x 81
    # and the cells must stay big enough to read as cells.
    draw_board(cv, 20, 16, 540, 5, 42, 76, 18, 64, 14)
    # The sieve: a rim and a bowl whose holes let the composites fall through.
    cv.paint(rounded_rect(62, 582, 518, 608, 13), NAVY)
    cv.paint(lower_half_ellipse(290, 600, 206, 82), BOWL)
    for hx, hy in ((200, 630), (290, 630), (380, 630), (245, 660), (335, 660)):
        cv.paint(circle(hx, hy, 13), WHITE)
    return cv


# --- file writers ------------------------------------------------------------


def write_png(path, cv):
    raw = bytearray()
    for row in cv.rows():
        raw.append(0)
        for p in row:
            raw.extend(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", cv.w, cv.h, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", ihdr))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def write_bmp24(path, cv):
    stride = (cv.w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(list(cv.rows())):  # bottom-up, as a positive height says
        line = bytearray()
        for r, g, b, a in row:
            assert a == 255, "the logo must be opaque"
            line.extend((b, g, r))
        line.extend(b"\0" * (stride - len(line)))
        pixels.extend(line)
    header_size = 14 + 40
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", header_size + len(pixels), 0, 0, header_size))
        f.write(info)
        f.write(pixels)


def write_ico16(path, cv):
    """One 32 x 32, 4 bits per pixel image with its AND mask."""
    palette = [(0, 0, 0), NAVY, COMPOSITE, PRIME, FIRST_PRIME, ONE, BOWL, WHITE]
    palette += [(0, 0, 0)] * (16 - len(palette))
    xor = bytearray()
    mask = bytearray()
    for row in reversed(list(cv.rows())):
        nibbles = []
        bits = 0
        for x, (r, g, b, a) in enumerate(row):
            if a == 0:
                nibbles.append(0)
                bits |= 1 << (31 - x)
            else:
                assert a == 255, "a one-bit mask cannot hold a blended edge"
                nibbles.append(palette.index((r, g, b)))
        for i in range(0, cv.w, 2):
            xor.append(nibbles[i] << 4 | nibbles[i + 1])
        mask.extend(struct.pack(">I", bits))
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = info + quads + bytes(xor) + bytes(mask)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", cv.w, cv.h, 16, 0, 1, 4, len(image), 6 + 16))
        f.write(image)


def write_svg(path):
    margin, cell, gap, corner, cell_corner = ICON_LAYOUTS[256]

    def hexc(c):
        return "#%02x%02x%02x" % c

    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "  <title>Numira</title>",
        '  <rect width="256" height="256" rx="%d" fill="%s"/>' % (corner, hexc(NAVY)),
    ]
    for n in range(1, ICON_SIDE * ICON_SIDE + 1):
        row, col = divmod(n - 1, ICON_SIDE)
        lines.append(
            '  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>'
            % (margin + col * (cell + gap), margin + row * (cell + gap), cell, cell, cell_corner,
               hexc(cell_colour(n))))
    lines.append("</svg>")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    write_bmp24(os.path.join(out, "logo.bmp"), logo_canvas())
    for size in ICON_LAYOUTS:
        cv = icon_canvas(size)
        write_png(os.path.join(out, "icons", "numira-%d.png" % size), cv)
        if size == 32:
            write_ico16(os.path.join(out, "numira.ico"), cv)
    write_svg(os.path.join(out, "icons", "numira.svg"))


if __name__ == "__main__":
    main()
