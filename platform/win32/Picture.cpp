#include "Picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Image.h"

namespace numira::win32 {
namespace {

// Premultiplied 0xAARRGGBB, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// The resource is named by the picture's file name, in capitals as resource names are stored.
std::wstring ResourceName(const std::string& picture) {
  const std::string file = picture.substr(picture.find_last_of('/') + 1);
  std::wstring name;
  for (const char c : file) name += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

std::size_t Index(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::vector<std::uint32_t> Blank(int width, int height) {
  return std::vector<std::uint32_t>(Index(0, height, width));
}

template <typename T>
T Read(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// An uncompressed BMP file of 8 bits with a palette, or of 24 or 32 bits; with `seeThrough`, its
// bottom-left colour is cleared.
Pixels Decode(const unsigned char* file, std::size_t size, bool seeThrough) {
  constexpr std::size_t kHeaders = 14 + 40;
  if (file == nullptr || size < kHeaders || file[0] != 'B' || file[1] != 'M') return {};
  const auto offset = Read<std::uint32_t>(file + 10);
  const auto infoSize = Read<std::uint32_t>(file + 14);
  const auto width = Read<std::int32_t>(file + 18);
  const auto rawHeight = Read<std::int32_t>(file + 22);
  const auto bits = Read<std::uint16_t>(file + 28);
  const auto compression = Read<std::uint32_t>(file + 30);
  const auto paletteSize = Read<std::uint32_t>(file + 46);
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (width <= 0 || height == 0 || (bits != 8 && bits != 24 && bits != 32) || compression != BI_RGB)
    return {};
  const std::size_t colours = bits == 8 ? (paletteSize != 0 ? paletteSize : 256u) : 0u;
  const unsigned char* palette = file + 14 + infoSize;
  if (14 + infoSize + colours * 4 > size) return {};
  const std::size_t bytesPerPixel = bits / 8u;
  const std::size_t stride = (Index(0, 1, width) * bytesPerPixel + 3) & ~std::size_t{3};
  if (offset + stride * Index(0, 1, height) > size) return {};

  Pixels out{width, height, Blank(width, height)};
  for (int y = 0; y < height; ++y) {
    const int row = rawHeight < 0 ? y : height - 1 - y;
    const unsigned char* in = file + offset + stride * Index(0, 1, row);
    for (int x = 0; x < width; ++x, in += bytesPerPixel) {
      const unsigned char* bgr = in;
      if (bits == 8) {
        if (*in >= colours) return {};
        bgr = palette + std::size_t{*in} * 4;
      }
      out.argb[Index(x, y, width)] =
          0xFF000000u | (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
    }
  }
  if (seeThrough) {
    const std::uint32_t clear = out.argb[Index(0, height - 1, width)];
    for (std::uint32_t& p : out.argb) {
      if (p == clear) p = 0;
    }
  }
  return out;
}

// Each target pixel averages the source pixels it covers, so the shrunk logo stays smooth.
Pixels Scale(const Pixels& source, int width, int height) {
  Pixels out{width, height, Blank(width, height)};
  for (int y = 0; y < height; ++y) {
    const int y0 = y * source.height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * source.width / width;
      const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint32_t p = source.argb[Index(sx, sy, source.width)];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFFu;
        }
      }
      const auto n = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
      out.argb[Index(x, y, width)] = p;
    }
  }
  return out;
}

const Pixels& Source(const std::string& picture, bool seeThrough) {
  static std::map<std::pair<std::string, bool>, Pixels> decoded;
  const auto key = std::make_pair(picture, seeThrough);
  if (const auto it = decoded.find(key); it != decoded.end()) return it->second;
  Pixels pixels;
  const std::wstring name = ResourceName(picture);
  if (HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10))) {
    if (HGLOBAL loaded = LoadResource(nullptr, found)) {
      pixels = Decode(static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(nullptr, found),
                      seeThrough);
    }
  }
  return decoded[key] = std::move(pixels);
}

// One bitmap per picture and size, ready to blend.
HBITMAP Scaled(const std::string& picture, bool seeThrough, int width, int height) {
  static std::map<std::tuple<std::string, bool, int, int>, HBITMAP> bitmaps;
  const auto key = std::make_tuple(picture, seeThrough, width, height);
  if (const auto it = bitmaps.find(key); it != bitmaps.end()) return it->second;
  const Pixels& source = Source(picture, seeThrough);
  HBITMAP bitmap = nullptr;
  if (!source.argb.empty()) {
    const Pixels scaled = Scale(source, width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) std::memcpy(bits, scaled.argb.data(), scaled.argb.size() * sizeof(std::uint32_t));
  }
  return bitmaps[key] = bitmap;
}

}  // namespace

void DrawPicture(HDC dc, const TImage& image, const RECT& control, UINT dpi) {
  const TBounds place = image.PictureRect();
  const auto scale = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); };
  const int width = scale(place.Right()) - scale(place.left);
  const int height = scale(place.Bottom()) - scale(place.top);
  if (width <= 0 || height <= 0) return;
  const TPicture& picture = image.Picture;
  HBITMAP bitmap = Scaled(picture.resource, image.Transparent, width, height);
  if (bitmap == nullptr) return;
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(source, bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, control.left + scale(place.left), control.top + scale(place.top), width, height, source,
                0, 0, width, height, blend);
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace numira::win32
