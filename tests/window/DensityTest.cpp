// The window at the screen scale this run is for (NUMIRA_TEST_SCALE).
#include <QImage>
#include <QPixmap>

#include <cmath>

#include "Steps.h"
#include "WindowHarness.h"

namespace numira::testing {
namespace {

double Factor() { return TestScale(); }

bool IsBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }

// Aligned 2 × 2 device-pixel blocks whose four pixels are not all alike: an upscaled low-resolution
// picture has none at an even factor.
int MixedBlocks(const QImage& image, const QRect& deviceArea) {
  int mixed = 0;
  for (int y = deviceArea.top() & ~1; y + 1 <= deviceArea.bottom(); y += 2) {
    for (int x = deviceArea.left() & ~1; x + 1 <= deviceArea.right(); x += 2) {
      const QRgb a = image.pixel(x, y);
      if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a) ++mixed;
    }
  }
  return mixed;
}

QRect ToDevice(const QRect& logical, double f) {
  return {static_cast<int>(std::ceil(logical.left() * f)), static_cast<int>(std::ceil(logical.top() * f)),
          static_cast<int>(std::floor(logical.width() * f)),
          static_cast<int>(std::floor(logical.height() * f))};
}

class Density : public WindowTest {
 protected:
  QImage Shot() {
    Settle();
    const QPixmap pixmap = Window()->grab();
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), Factor());
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(Density, TheWindowScalesWithTheScreen) {
  const QImage shot = Shot();
  EXPECT_EQ(shot.width(), static_cast<int>(std::lround(640 * Factor())));
  EXPECT_EQ(shot.height(), static_cast<int>(std::lround(436 * Factor())));
  EXPECT_EQ(Window()->size(), QSize(640, 436)) << "geometry stays in logical pixels";
}

TEST_F(Density, BorderLinesStayUnbroken) {
  const QImage shot = Shot();
  const int w = shot.width();
  const int h = shot.height();
  for (int x = 0; x < w; ++x) {
    ASSERT_TRUE(IsBlue(shot.pixel(x, 0))) << "top " << x;
    ASSERT_TRUE(IsBlue(shot.pixel(x, h - 1))) << "bottom " << x;
  }
  for (int y = 0; y < h; ++y) {
    ASSERT_TRUE(IsBlue(shot.pixel(0, y))) << "left " << y;
    ASSERT_TRUE(IsBlue(shot.pixel(w - 1, y))) << "right " << y;
  }
}

TEST_F(Density, CellsSitOnTheirGridWithTheirNumbers) {
  const QImage shot = Shot();
  for (int n : {1, 10, 45, 91, 100}) {
    const TBounds b = CellBounds(n);
    const QRect logical(b.left, b.top, b.width, b.height);
    EXPECT_EQ(Widget(*Cell(n))->geometry(), logical) << n;
    const QRect device = ToDevice(logical.adjusted(2, 2, -2, -2), Factor());
    int blue = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
      for (int x = device.left(); x <= device.right(); ++x) blue += IsBlue(shot.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(blue, 10) << "number of cell " << n;
  }
}

TEST_F(Density, EveryHintStaysInsideTheHintBox) {
  for (const lesson::Step& s : lesson::StepTable()) {
    form_->StepHints->Caption = std::string(s.hint);
    EXPECT_LE(form_->StepHints->Top + form_->StepHints->Height, 272) << s.hint;
  }
  form_->StepHints->Caption = std::string(lesson::kClosingHint);
  EXPECT_LE(form_->StepHints->Top + form_->StepHints->Height, 272);
}

// Text and the logo are drawn at the screen's own resolution, not blown up from a 96-dpi bitmap.
TEST_F(Density, TextAndLogoAreDrawnAtDeviceResolution) {
  if (std::fabs(Factor() - 2.0) > 1e-9) GTEST_SKIP() << "measured at factor 2, where blow-ups are plain";
  const QImage shot = Shot();
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(424, 56, 198, 60), 2.0)), 100) << "hint text";
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(565, 354, 67, 79), 2.0)), 100) << "logo";
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(10, 10, 38, 38), 2.0)), 10) << "cell number";
}

}  // namespace
}  // namespace numira::testing
