#!/usr/bin/env python3
"""Rewrites a 24-bit BMP with at most 256 colours as an 8-bit one with a palette: the same
pixels in a third of the space, for programs that carry the picture inside them.

usage: palette_bmp.py <in.bmp> <out.bmp>
"""

import struct
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if data[:2] != b"BM" or bits != 24 or compression != 0:
        sys.exit(f"{source}: not an uncompressed 24-bit BMP")
    rows = abs(height)
    stride_in = (width * 3 + 3) & ~3
    stride_out = (width + 3) & ~3
    palette, indexed = {}, bytearray()
    for y in range(rows):
        row = data[offset + y * stride_in: offset + y * stride_in + width * 3]
        for x in range(width):
            bgr = row[x * 3: x * 3 + 3]
            if bgr not in palette:
                if len(palette) == 256:
                    sys.exit(f"{source}: more than 256 colours")
                palette[bgr] = len(palette)
            indexed.append(palette[bgr])
        indexed += bytes(stride_out - width)
    table = b"".join(bgr + b"\0" for bgr in palette)
    pixels_at = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(indexed), 2835, 2835, len(palette), 0)
    header = b"BM" + struct.pack("<IHHI", pixels_at + len(indexed), 0, 0, pixels_at)
    with open(target, "wb") as f:
        f.write(header + info + table + indexed)


if __name__ == "__main__":
    main()
