/*
 * Draws a picture by name: it looks for a bitmap already scaled to the exact target size, makes
 * and keeps one if there is none, then blends it onto the device context. Scaling works on 32-bit
 * pixels in memory, so painting again at the same size costs only a map lookup and the blend.
 * Without a bitmap nothing is drawn.
 */
#include "Picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "Pictures.h"

namespace numira::win32 {
namespace {

std::size_t Index(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Each target pixel averages the premultiplied source pixels it covers, so the shrunk logo stays
// smooth and its edge blends.
std::vector<std::uint32_t> Scale(const PreparedPicture& source, int width, int height) {
  std::vector<std::uint32_t> out(Index(0, height, width));
  const unsigned char* const pixels = source.pixels;
  for (int y = 0; y < height; ++y) {
    const int y0 = y * source.height / height;
    // The max gives every target row at least one source row. Enlarging 2 rows to 4, row 0 would
    // otherwise span 0 to 0 and leave n at zero for the division below. Shrinking 10 rows to 4,
    // row 1 averages source rows 2 to 4.
    const int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * source.width / width;
      const int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const unsigned char* p = pixels + 4 * Index(x0, sy, source.width);
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      const auto n = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
      std::uint32_t pixel = 0;
      // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
      // Channel c stays at byte c.
      for (int c = 0; c < 4; ++c) pixel |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
      out[Index(x, y, width)] = pixel;
    }
  }
  return out;
}

// One bitmap per picture and size, ready to blend, kept for the program's life. A bitmap Windows
// would not make is not kept: the next paint asks again.
HBITMAP Scaled(const std::string& name, int width, int height) {
  static std::map<std::tuple<std::string, int, int>, HBITMAP> bitmaps;
  const auto key = std::make_tuple(name, width, height);
  if (const auto it = bitmaps.find(key); it != bitmaps.end()) return it->second;
  const PreparedPicture* picture = FindPicture(name);
  if (picture == nullptr || picture->width <= 0) return nullptr;
  const std::vector<std::uint32_t> pixels = Scale(*picture, width, height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top first, as prepared
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
  return bitmaps[key] = bitmap;
}

}  // namespace

void DrawPicture(HDC dc, const std::string& name, const RECT& target) {
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (width <= 0 || height <= 0) return;
  HBITMAP bitmap = Scaled(name, width, height);
  if (bitmap == nullptr) return;
  HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(source, bitmap);
  // AC_SRC_ALPHA expects colours already multiplied by alpha, as Scale keeps them; 255 adds no
  // fading of its own.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, target.left, target.top, width, height, source, 0, 0, width, height, blend);
  // The bitmap stays in the map, so it is only deselected, ready for the next paint's context.
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace numira::win32
