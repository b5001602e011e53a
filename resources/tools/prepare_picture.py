#!/usr/bin/env python3
"""Build step: compiles 24-bit BMP pictures into the program, ready to draw.

Writes a C++ source that defines numira::PreparedPictures() (platform/core/model/Pictures.h): each
picture's size, its see-through colour (the bottom-left pixel's) and its pixels as premultiplied
blue, green, red, alpha bytes, rows top first, with every pixel of the see-through colour clear.
A picture named as PICTURE.bmp=WxH is stored at that size instead: each stored pixel the average of
the premultiplied pixels it covers, so its edges keep their see-through share. A picture drawn far
smaller than its bitmap then costs the program only the pixels the finest density draws.
PICTURE.bmp=WxH,wxh... stores it at each smaller size as well, listed after the first: each pixel
the average of the block of the first size's pixels it stands for, rounded down, as a smooth
scaling by a whole factor makes it; each size must divide the first evenly. The program draws
such a copy as it is where it would otherwise scale the picture to that size on every start.
Each picture's pixels are expanded the first time they are read.
Needs nothing but Python, so every build (native, Windows, web) runs it on the build machine.

usage: prepare_picture.py OUTPUT.cpp PICTURE.bmp[=WxH[,WxH]...]...
"""
import math
import os
import struct
import sys


class PictureError(Exception):
    pass


def read_bmp(path):
    """Returns (width, height, rows) with rows top first, each a bytes object of B, G, R triples."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise PictureError(f"cannot read the picture {path}: {e.strerror}") from e
    if len(data) < 54 or data[:2] != b"BM":
        raise PictureError(f"{path} is not a BMP picture")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or bits != 24 or compression != 0 or planes != 1 or width <= 0 or height == 0:
        raise PictureError(f"{path} is not an uncompressed 24-bit BMP picture")
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    if offset + stride * height > len(data):
        raise PictureError(f"{path} is cut short")
    rows = [data[offset + y * stride : offset + y * stride + width * 3] for y in range(height)]
    if bottom_up:
        rows.reverse()
    return width, height, rows


def prepare(rows):
    """The see-through colour and the premultiplied pixels, the see-through colour taken out."""
    key = rows[-1][0:3]
    out = bytearray()
    for row in rows:
        for x in range(0, len(row), 3):
            pixel = row[x : x + 3]
            out += b"\0\0\0\0" if pixel == key else pixel + b"\xff"
    return key, bytes(out)


def spans(source, target):
    """For each target pixel, the source pixels it covers and how much of each."""
    scale = source / target
    out = []
    for t in range(target):
        lo, hi = t * scale, (t + 1) * scale
        out.append([(s, min(s + 1, hi) - max(s, lo)) for s in range(int(lo), min(source, math.ceil(hi)))])
    return out


def shrink(pixels, width, height, to_width, to_height):
    """The premultiplied pixels averaged down to the smaller size."""
    columns, rows = spans(width, to_width), spans(height, to_height)
    out = bytearray()
    for row in rows:
        for column in columns:
            total = [0.0, 0.0, 0.0, 0.0]
            area = 0.0
            for y, wy in row:
                line = y * width
                for x, wx in column:
                    k = wx * wy
                    area += k
                    at = (line + x) * 4
                    for c in range(4):
                        total[c] += pixels[at + c] * k
            out += bytes(round(t / area) for t in total)
    return bytes(out)


def reduce(pixels, width, height, to_width, to_height):
    """The pixels averaged down by a whole factor each way, each average rounded down."""
    fx, fy = width // to_width, height // to_height
    out = bytearray()
    for ty in range(to_height):
        for tx in range(to_width):
            total = [0, 0, 0, 0]
            for y in range(ty * fy, ty * fy + fy):
                at = (y * width + tx * fx) * 4
                for i in range(at, at + fx * 4, 4):
                    for c in range(4):
                        total[c] += pixels[i + c]
            out += bytes(t // (fx * fy) for t in total)
    return bytes(out)


def runs_of(pixels):
    """The pixels as runs: a count of 1 to 255, then the pixel the run repeats."""
    out = bytearray()
    i, end = 0, len(pixels)
    while i < end:
        pixel = pixels[i : i + 4]
        count = 1
        while count < 255 and i + count * 4 < end and pixels[i + count * 4 : i + count * 4 + 4] == pixel:
            count += 1
        out.append(count)
        out += pixel
        i += count * 4
    return bytes(out)


def string_literal(data, width=32):
    # Three-digit octal escapes cannot run into the next character; a string literal compiles far
    # faster than a list of numbers.
    lines = []
    for i in range(0, len(data), width):
        lines.append('    "' + "".join(f"\\{b:03o}" for b in data[i : i + width]) + '"')
    return "\n".join(lines)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    output, pictures = argv[1], argv[2:]
    parts = ["// Written by resources/tools/prepare_picture.py from the pictures it names; do not edit.",
             '#include "Pictures.h"', "", "#include <cstddef>", "#include <cstring>", "#include <memory>", "",
             "namespace numira {", "namespace {", "",
             "// The runs cover every pixel, so the pixels are not cleared first.",
             "std::unique_ptr<unsigned char[]> Expand(const unsigned char* runs, std::size_t size, std::size_t count) {",
             "  std::unique_ptr<unsigned char[]> pixels(new unsigned char[count * 4]);",
             "  unsigned char* out = pixels.get();",
             "  for (std::size_t i = 0; i < size; i += 5) {",
             "    for (unsigned n = runs[i]; n > 0; --n, out += 4) std::memcpy(out, runs + i + 1, 4);",
             "  }",
             "  return pixels;", "}", ""]
    entries = []
    index = 0

    def store(name, width, height, see_through, pixels):
        nonlocal index
        red, green, blue = see_through
        parts.append(f"// {name}, {width} x {height}")
        # Pictures are mostly flat colour: as runs they take a small part of their size, and are
        # expanded once, when first read.
        runs = runs_of(pixels)
        parts.append(f"constexpr unsigned char kRuns{index}[] =")
        parts.append(string_literal(runs) + ";")
        parts.extend([f"const unsigned char* Pixels{index}() {{",
                  f"  static const std::unique_ptr<unsigned char[]> expanded = "
                  f"Expand(kRuns{index}, {len(runs)}, {width * height});",
                  "  return expanded.get();", "}", ""])
        entries.append(f'      {{"{name}", {width}, {height}, Rgb{{{red}, {green}, {blue}}}, '
                       f"PicturePixels(Pixels{index})}},")
        index += 1

    try:
        for named in pictures:
            path, _, sizes = named.partition("=")
            name = os.path.basename(path)
            width, height, rows = read_bmp(path)
            (blue, green, red), pixels = prepare(rows)
            sizes = sizes.split(",") if sizes else []
            if sizes:
                to_width, to_height = (int(v) for v in sizes[0].split("x"))
                if not (0 < to_width <= width and 0 < to_height <= height):
                    raise PictureError(f"{path} is {width} x {height}; it cannot be stored at {sizes[0]}")
                pixels = shrink(pixels, width, height, to_width, to_height)
                width, height = to_width, to_height
            store(name, width, height, (red, green, blue), pixels)
            for size in sizes[1:]:
                to_width, to_height = (int(v) for v in size.split("x"))
                if not (0 < to_width <= width and 0 < to_height <= height and width % to_width == 0
                        and height % to_height == 0):
                    raise PictureError(f"{path} is stored at {width} x {height}, which {size} does not divide")
                store(name, to_width, to_height, (red, green, blue),
                      reduce(pixels, width, height, to_width, to_height))
    except PictureError as e:
        print(f"prepare_picture: {e}", file=sys.stderr)
        return 1
    parts += ["}  // namespace", "", "std::span<const PreparedPicture> PreparedPictures() {",
              "  static const PreparedPicture pictures[] = {", *entries, "  };", "  return pictures;", "}", "",
              "}  // namespace numira", ""]
    with open(output + ".part", "w", encoding="ascii") as f:
        f.write("\n".join(parts))
    os.replace(output + ".part", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
