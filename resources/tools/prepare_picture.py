#!/usr/bin/env python3
"""Build step: compiles 24-bit BMP pictures into the program, ready to draw.

Writes a C++ source that defines numira::PreparedPictures() (platform/core/model/Pictures.h): each
picture's size, its see-through colour (the bottom-left pixel's) and its pixels as premultiplied
blue, green, red, alpha bytes, rows top first, with every pixel of the see-through colour clear.
Needs nothing but Python, so every build (native, Windows, web) runs it on the build machine.

usage: prepare_picture.py OUTPUT.cpp PICTURE.bmp...
"""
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


def palette_of(pixels):
    """The distinct pixels and each pixel's index among them, or None past 256 colours."""
    palette, indices = {}, bytearray()
    for i in range(0, len(pixels), 4):
        pixel = pixels[i : i + 4]
        if pixel not in palette:
            if len(palette) == 256:
                return None
            palette[pixel] = len(palette)
        indices.append(palette[pixel])
    return b"".join(palette), bytes(indices)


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
             '#include "Pictures.h"', "", "#include <cstddef>", "#include <cstring>", "#include <vector>", "",
             "namespace numira {", "namespace {", "",
             "[[maybe_unused]] std::vector<unsigned char> Expand(const unsigned char* palette, "
             "const unsigned char* indices, std::size_t count) {",
             "  std::vector<unsigned char> pixels(count * 4);",
             "  for (std::size_t i = 0; i < count; ++i) std::memcpy(&pixels[i * 4], palette + indices[i] * 4, 4);",
             "  return pixels;", "}", ""]
    entries = []
    expanded = []
    try:
        for index, path in enumerate(pictures):
            width, height, rows = read_bmp(path)
            (blue, green, red), pixels = prepare(rows)
            parts.append(f"// {os.path.basename(path)}, {width} x {height}")
            indexed = palette_of(pixels)
            if indexed is None:
                parts.append(f"alignas(4) constexpr unsigned char kPixels{index}[] =")
                parts.append(string_literal(pixels) + ";")
                expanded.append(f"  static const unsigned char* const pixels{index} = kPixels{index};")
            else:
                # A picture of few colours goes in as a palette and an index per pixel, a quarter of
                # the size, and is expanded once when first asked for.
                palette, indices = indexed
                parts.append(f"constexpr unsigned char kPalette{index}[] =")
                parts.append(string_literal(palette) + ";")
                parts.append(f"constexpr unsigned char kIndices{index}[] =")
                parts.append(string_literal(indices) + ";")
                expanded.append(f"  static const std::vector<unsigned char> expanded{index} = "
                                f"Expand(kPalette{index}, kIndices{index}, {width * height});")
                expanded.append(f"  static const unsigned char* const pixels{index} = expanded{index}.data();")
            parts.append("")
            entries.append(f'      {{"{os.path.basename(path)}", {width}, {height}, Rgb{{{red}, {green}, {blue}}}, '
                           f"pixels{index}}},")
    except PictureError as e:
        print(f"prepare_picture: {e}", file=sys.stderr)
        return 1
    parts += ["}  // namespace", "", "std::span<const PreparedPicture> PreparedPictures() {", *expanded,
              "  static const PreparedPicture pictures[] = {", *entries, "  };", "  return pictures;", "}", "",
              "}  // namespace numira", ""]
    with open(output + ".part", "w", encoding="ascii") as f:
        f.write("\n".join(parts))
    os.replace(output + ".part", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
