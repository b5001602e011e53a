#include <gtest/gtest.h>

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

// The picture's size is read from the picture, and the layout takes it from there.
TEST(PreparedPicture, LogoKeepsTheSizeOfItsBitmap) {
  const SourceLogo source;
  const PreparedPicture* logo = FindPicture("logo.bmp");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->width, source.Width());
  EXPECT_EQ(logo->height, source.Height());
  const TPicture picture = TPicture::Named("logo.bmp");
  EXPECT_EQ(picture, (TPicture{"logo.bmp", source.Width(), source.Height()}));
  EXPECT_EQ(TPicture::Named("nothing.bmp"), TPicture{}) << "an unknown picture is empty";
}

// Every pixel of the bottom-left colour (white) is clear; every other one is the source colour,
// opaque, rows top first.
TEST(PreparedPicture, WhiteIsSeeThroughAndTheRestOpaqueAndUpright) {
  const SourceLogo source;
  const PreparedPicture* logo = FindPicture("logo.bmp");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->seeThrough, (Rgb{255, 255, 255}));
  const Pixel white{255, 255, 255, 255};
  const Pixel clear{0, 0, 0, 0};
  int opaque = 0;
  for (int y = 0; y < logo->height; ++y) {
    for (int x = 0; x < logo->width; ++x) {
      const Pixel want = source.Source(x, y) == white ? clear : source.Source(x, y);
      ASSERT_EQ(At(*logo, x, y), want) << "at " << x << ", " << y;
      if (want.alpha != 0) ++opaque;
    }
  }
  EXPECT_GT(opaque, 0) << "the logo has something to show";
}

}  // namespace
}  // namespace numira
