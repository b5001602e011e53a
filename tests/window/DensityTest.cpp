// The window at the screen scale this run is for (NUMIRA_TEST_SCALE).
#include <QAccessible>
#include <QImage>
#include <QPixmap>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WindowHarness.h"

namespace numira::testing {
namespace {

double Factor() { return TestScale(); }

std::string Hex(QRgb c) {
  return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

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

// The smallest rectangle holding every pixel of `area` that is not `background`, in the image's
// own pixels; `area` is in logical pixels and `scale` is the image's pixels per logical one.
QRectF Ink(const QImage& image, const QRect& area, QRgb background, double scale) {
  const int left = static_cast<int>(std::floor(area.left() * scale));
  const int top = static_cast<int>(std::floor(area.top() * scale));
  const int right = std::min(image.width(), static_cast<int>(std::ceil((area.right() + 1) * scale)));
  const int bottom = std::min(image.height(), static_cast<int>(std::ceil((area.bottom() + 1) * scale)));
  int l = right, t = bottom, r = left - 1, b = top - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (image.pixel(x, y) == background) continue;
      l = std::min(l, x);
      r = std::max(r, x);
      t = std::min(t, y);
      b = std::max(b, y);
    }
  }
  return r < l ? QRectF() : QRectF(l, t, r - l + 1, b - t + 1);
}

QRect Around(const TBounds& b, int margin) {
  return {b.left - margin, b.top - margin, b.width + 2 * margin, b.height + 2 * margin};
}

// What density changes, measured in device pixels against the same window drawn at the design's
// 96 dpi in the same run: every edge and every text lands where the scale puts it, within the
// pixel that rounding may move it by, and text a little more for the hinting of another size.
TEST_F(Density, EdgesAndTextLandWhereTheScalePutsThem) {
  const double f = Factor();
  const QImage shot = Shot();
  QImage logical(Window()->size(), QImage::Format_RGB32);
  Window()->render(&logical);
  struct Probe {
    const char* what;
    QRect area;  // logical
    QRgb background;
    double slack;  // device pixels
  };
  const TBounds hint = form_->StepHints->BoundsRect();
  const TBounds cell = Cell(45)->BoundsRect();
  const Probe probes[] = {
      {"hint box", Around(form_->Shape1->BoundsRect(), 2), kGreen, 1},
      {"red line", Around(form_->Shape2->BoundsRect(), 2), kGreen, 1},
      {"cell 45", Around(cell, 1), kGreen, 1},
      {"logo", Around(form_->imgLogo->BoundsRect(), 0), kGreen, 1},
      {"number 45", Around(cell, -3), kGreen, 2 * f},
      {"title", Around(form_->Label2->BoundsRect(), 0), kGreen, 2 * f},
      {"step", Around(form_->Steps->BoundsRect(), 0), kWhite, 2 * f},
      {"hint", QRect(hint.left, hint.top, hint.width, hint.height), kWhite, 2 * f},
  };
  for (const Probe& p : probes) {
    const QRectF at1 = Ink(logical, p.area, p.background, 1);
    const QRectF atF = Ink(shot, p.area, p.background, f);
    ASSERT_FALSE(at1.isEmpty()) << p.what;
    ASSERT_FALSE(atF.isEmpty()) << p.what << " is not drawn at scale " << f;
    const struct {
      const char* side;
      double device, designed;
    } sides[] = {{"left", atF.left(), at1.left()},
                 {"top", atF.top(), at1.top()},
                 {"right", atF.right(), at1.right()},
                 {"bottom", atF.bottom(), at1.bottom()}};
    for (const auto& side : sides) {
      EXPECT_LE(std::fabs(side.device - side.designed * f), p.slack)
          << p.what << " " << side.side << ": " << side.device << " device pixels, " << side.designed
          << " at 96 dpi, scale " << f;
    }
  }
  // The title is measured at the density it is drawn at: its text still ends at its label's edge.
  const TLabel& title = *form_->Label2;
  EXPECT_LE(
      std::fabs(Ink(shot, Around(title.BoundsRect(), 0), kGreen, f).right() - (title.Left + title.Width) * f),
      2 * f);
}

// Text and the logo are drawn at the screen's own resolution, not blown up from a 96-dpi bitmap.
TEST_F(Density, TextAndLogoAreDrawnAtDeviceResolution) {
  if (std::fabs(Factor() - 2.0) > 1e-9) GTEST_SKIP() << "measured at factor 2, where blow-ups are plain";
  const QImage shot = Shot();
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(424, 56, 198, 60), 2.0)), 100) << "hint text";
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(565, 354, 67, 79), 2.0)), 100) << "logo";
  EXPECT_GT(MixedBlocks(shot, ToDevice(QRect(10, 10, 38, 38), 2.0)), 10) << "cell number";
}

// A screen reader reads widgets, so one that starts after the window shows gives every cell a
// widget of its own: the window looks as it did, at every scale, and each cell is there to be read
// where it shows.
TEST_F(Density, TheBoardLooksTheSameOnceAScreenReaderGivesEachCellItsOwnWidget) {
  const QImage drawnByTheWindow = Shot();
  QAccessible::setActive(true);
  const QImage drawnByEachCell = Shot();
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
  std::vector<int> unread;
  for (const int n : Numbers()) {
    QWidget* widget = Widget(*Cell(n));
    QAccessibleInterface* cell = widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    const TBounds place = Cell(n)->BoundsRect();
    const QRect shown(Window()->mapToGlobal(QPoint(place.left, place.top)), QSize(place.width, place.height));
    if (cell == nullptr || window->indexOfChild(cell) < 0 || cell->state().invisible || cell->rect() != shown)
      unread.push_back(n);
  }
  QAccessible::setActive(false);
  EXPECT_TRUE(unread.empty()) << unread.size() << " cells a screen reader cannot read, the first "
                              << unread[0];
  ASSERT_EQ(drawnByEachCell.size(), drawnByTheWindow.size());
  for (int y = 0; y < drawnByTheWindow.height(); ++y) {
    for (int x = 0; x < drawnByTheWindow.width(); ++x) {
      ASSERT_EQ(Hex(drawnByEachCell.pixel(x, y)), Hex(drawnByTheWindow.pixel(x, y)))
          << "device pixel " << x << ", " << y << " at scale " << Factor();
    }
  }
}

}  // namespace
}  // namespace numira::testing
