#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Image.h"
#include "Pictures.h"

namespace numira {
namespace {

struct Pixel {
  int blue, green, red, alpha;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

Pixel At(const PreparedPicture& p, int x, int y) {
  const unsigned char* b =
      p.pixels +
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
  return {b[0], b[1], b[2], b[3]};
}

// The logo as it lies in the source tree: its size from the BMP header, its rows bottom first.
struct SourceLogo {
  SourceLogo() {
    std::ifstream in(NUMIRA_LOGO_BMP, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  int Field(std::size_t at) const {
    return static_cast<int>(static_cast<unsigned char>(bytes.at(at)) |
                            static_cast<unsigned char>(bytes.at(at + 1)) << 8 |
                            static_cast<unsigned char>(bytes.at(at + 2)) << 16);
  }
  int Width() const { return Field(18); }
  int Height() const { return Field(22); }
  Pixel Source(int x, int y) const {
    const std::size_t stride = (static_cast<std::size_t>(Width()) * 3 + 3) / 4 * 4;
    const std::size_t at = static_cast<std::size_t>(Field(10)) +
                           static_cast<std::size_t>(Height() - 1 - y) * stride +
                           static_cast<std::size_t>(x) * 3;
    const auto b = [&](std::size_t i) { return int{static_cast<unsigned char>(bytes.at(i))}; };
    return {b(at), b(at + 1), b(at + 2), 255};
  }
  std::string bytes;
};

// The form draws the logo in a 67 x 81 box, keeping its shape; the program keeps it at four times
// the size it is drawn at, the finest density it supports, and draws it where the bitmap would be.
TEST(PreparedPicture, LogoIsKeptAtFourTimesTheSizeItIsDrawn) {
  const SourceLogo source;
  const PreparedPicture* logo = FindPicture("logo.bmp");
  ASSERT_NE(logo, nullptr);
  TImage image(nullptr);
  image.SetBounds(0, 0, 67, 81);
  image.Stretch = true;
  image.Proportional = true;
  image.Picture = TPicture::Named("logo.bmp");
  const int drawnHeight = source.Height() * 67 / source.Width();
  EXPECT_EQ(image.PictureRect(), (TBounds{0, 0, 67, drawnHeight})) << "drawn where the bitmap would be";
  EXPECT_EQ(logo->width, 4 * 67);
  EXPECT_EQ(logo->height, 4 * drawnHeight);
  EXPECT_EQ(TPicture::Named("logo.bmp"), (TPicture{"logo.bmp", logo->width, logo->height}));
  EXPECT_EQ(TPicture::Named("nothing.bmp"), TPicture{}) << "an unknown picture is empty";
}

// Each pixel the logo shows at 96 dpi (a 4 x 4 block of what is kept) is the average of the part of
// the bitmap it stands for, with white see-through: the logo looks as it did drawn from the bitmap.
TEST(PreparedPicture, EachDrawnPixelAveragesItsPartOfTheBitmapWithWhiteSeeThrough) {
  const SourceLogo source;
  const PreparedPicture* logo = FindPicture("logo.bmp");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->seeThrough, (Rgb{255, 255, 255}));
  const int w = logo->width / 4;
  const int h = logo->height / 4;
  const double sx = static_cast<double>(source.Width()) / w;
  const double sy = static_cast<double>(source.Height()) / h;
  const Pixel white{255, 255, 255, 255};
  int clear = 0;
  int opaque = 0;
  for (int by = 0; by < h; ++by) {
    for (int bx = 0; bx < w; ++bx) {
      double kept[4] = {};
      for (int y = 4 * by; y < 4 * by + 4; ++y) {
        for (int x = 4 * bx; x < 4 * bx + 4; ++x) {
          const Pixel p = At(*logo, x, y);
          kept[0] += p.blue / 16.0;
          kept[1] += p.green / 16.0;
          kept[2] += p.red / 16.0;
          kept[3] += p.alpha / 16.0;
        }
      }
      double want[4] = {};
      double area = 0;
      for (int y = static_cast<int>(by * sy); y < std::min<double>(source.Height(), (by + 1) * sy); ++y) {
        const double wy = std::min<double>(y + 1, (by + 1) * sy) - std::max<double>(y, by * sy);
        for (int x = static_cast<int>(bx * sx); x < std::min<double>(source.Width(), (bx + 1) * sx); ++x) {
          const double k = wy * (std::min<double>(x + 1, (bx + 1) * sx) - std::max<double>(x, bx * sx));
          area += k;
          const Pixel p = source.Source(x, y);
          if (p == white) continue;
          want[0] += p.blue * k;
          want[1] += p.green * k;
          want[2] += p.red * k;
          want[3] += 255 * k;
        }
      }
      for (int c = 0; c < 4; ++c) {
        ASSERT_NEAR(kept[c], want[c] / area, 1.0)
            << "channel " << c << " of the pixel at " << bx << ", " << by;
      }
      clear += kept[3] == 0;
      opaque += kept[3] == 255;
    }
  }
  EXPECT_GT(clear, 0) << "white around the logo shows what lies beneath";
  EXPECT_GT(opaque, 0) << "the logo has something to show";
}

}  // namespace
}  // namespace numira
