#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <climits>
#include <string>

#include "FontMapping.h"
#include "MissingGlyphs.h"
#include "Pictures.h"
#include "QtTextMeasurer.h"
#include "Steps.h"
#include "SurfacePainter.h"
#include "WindowHarness.h"

namespace numira::testing {
namespace {

std::string Hex(QRgb c) {
  return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

bool AnyPixelOtherThan(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != colour) return true;
    }
  }
  return false;
}

using Layout = WindowTest;

// A fill reaches only as far as its clip, whether it lies inside the clip, across its edge or
// beyond it, and at any density.
TEST(SurfacePainting, AFillStaysInsideItsClip) {
  struct Case {
    const char* what;
    TBounds fill;
  };
  const Case cases[] = {
      {"inside", {6, 6, 4, 4}},
      {"across the edge", {2, 8, 12, 10}},
      {"around it", {0, 0, 20, 20}},
      {"beyond it", {15, 1, 4, 4}},
  };
  const TBounds clip{4, 4, 8, 8};
  for (const qreal dpr : {1.0, 1.25, 2.0}) {
    for (const Case& c : cases) {
      QImage image(QSize(20, 20) * dpr, QImage::Format_RGB32);
      image.setDevicePixelRatio(dpr);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        qt::ExecuteDrawing(painter, {{clip, FillRectOp{c.fill, Rgb{255, 0, 0}}}});
      }
      QImage expected(image.size(), QImage::Format_RGB32);
      expected.setDevicePixelRatio(dpr);
      expected.fill(Qt::white);
      {
        QPainter painter(&expected);
        painter.fillRect(qt::ToQRect(c.fill).intersected(qt::ToQRect(clip)), Qt::red);
      }
      EXPECT_EQ(image, expected) << "a fill " << c.what << " at density " << dpr;
    }
  }
}

// A text is cut by its clip, whether the painter clips to less than that already, to more, or to
// a part across its edge, at any density.
TEST(SurfacePainting, ATextStaysInsideItsClipWhateverThePainterClipsTo) {
  struct Case {
    const char* what;
    TBounds painterClip;
  };
  const Case cases[] = {
      {"inside the text's clip", {6, 6, 10, 10}},
      {"the text's clip itself", {4, 4, 16, 16}},
      {"around it", {0, 0, 24, 24}},
      {"across its edge", {10, 0, 14, 12}},
  };
  const TBounds clip{4, 4, 16, 16};
  // Wider and taller than its clip.
  const FontSpec font{"Liberation Serif", 30, {}};
  const DrawOps text{{clip, TextOp{{0, 0, 24, 24}, {"WWW"}, 34, font, Rgb{0, 0, 0}, taCenter, tlCenter}}};
  for (const qreal dpr : {1.0, 1.25, 2.0}) {
    for (const Case& c : cases) {
      const auto draw = [&](bool cutByHand) {
        QImage image(QSize(24, 24) * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(qt::ToQRect(c.painterClip));
        if (cutByHand) {
          painter.setClipRect(qt::ToQRect(clip), Qt::IntersectClip);
          // Drawn on its own, with nothing to tell it apart from a text needing no clip.
          qt::ExecuteDrawing(painter, {{{0, 0, 24, 24}, text[0].what}});
        } else {
          qt::ExecuteDrawing(painter, text);
        }
        painter.end();
        return image;
      };
      EXPECT_EQ(draw(false), draw(true)) << "a painter clipping to " << c.what << " at density " << dpr;
    }
  }
}

TEST_F(Layout, TheWindowIsFixedSizeWithCloseButtonOnlyAndTheDesignedCaption) {
  EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Vantiso\u2500\u2500Numira"));
  EXPECT_EQ(Window()->size(), QSize(640, 436));
  EXPECT_EQ(Window()->minimumSize(), Window()->maximumSize());
  const Qt::WindowFlags flags = Window()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

// The window's icon is the picture of the icon file, as Qt's own reader of such files sees it,
// see-through corners included.
TEST_F(Layout, TheWindowIconIsTheIconFilesPicture) {
  const QImage file = QImage(QStringLiteral(":/numira/numira.ico")).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(file.size(), QSize(32, 32));
  const QImage icon =
      Window()->windowIcon().pixmap(file.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), file.size());
  for (int y = 0; y < file.height(); ++y) {
    for (int x = 0; x < file.width(); ++x) {
      ASSERT_EQ(icon.pixel(x, y), file.pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

TEST_F(Layout, BlueBorderLinesRunRoundTheWholeClientArea) {
  const QImage shot = Grab();
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(shot.pixel(x, 0), kBlue) << "top, x=" << x;
    ASSERT_EQ(shot.pixel(x, 435), kBlue) << "bottom, x=" << x;
  }
  for (int y = 0; y < 436; ++y) {
    ASSERT_EQ(shot.pixel(0, y), kBlue) << "left, y=" << y;
    ASSERT_EQ(shot.pixel(639, y), kBlue) << "right, y=" << y;
  }
  EXPECT_EQ(shot.pixel(1, 1), kGreen);
}

TEST_F(Layout, RedLineUnderTheBoardFromFourToFourHundredEight) {
  const QImage shot = Grab();
  for (int x = 4; x <= 408; ++x) ASSERT_EQ(shot.pixel(x, 412), kRed) << "x=" << x;
  EXPECT_EQ(shot.pixel(3, 412), kGreen);
  EXPECT_EQ(shot.pixel(409, 412), kGreen);
  EXPECT_EQ(shot.pixel(200, 411), kGreen);
  EXPECT_EQ(shot.pixel(200, 413), kGreen);
}

TEST_F(Layout, HintBoxHasABlackOutlineAndWhiteFill) {
  const QImage shot = Grab();
  struct Probe {
    QPoint at;
    QRgb colour;
  };
  for (const Probe& p : {Probe{{416, 23}, kBlack}, Probe{{632, 23}, kBlack}, Probe{{416, 271}, kBlack},
                         Probe{{632, 271}, kBlack}, Probe{{524, 23}, kBlack}, Probe{{417, 24}, kWhite},
                         Probe{{631, 270}, kWhite}, Probe{{524, 250}, kWhite}, Probe{{415, 100}, kGreen},
                         Probe{{633, 100}, kGreen}, Probe{{524, 272}, kGreen}}) {
    EXPECT_EQ(Hex(shot.pixel(p.at)), Hex(p.colour)) << p.at.x() << "," << p.at.y();
  }
}

// The title's drawn text, not only its label, ends at x = 622: the text is clipped to the label,
// so what counts is where its ink stops, however the label was measured.
TEST_F(Layout, TitleTextEndsAtSixHundredTwentyTwo) {
  const QImage shot = Grab();
  const TLabel& title = *form_->Label2;
  EXPECT_EQ(title.Left + title.Width, 622);
  // Right to left over the title's rows, short of the blue border line: the last inked column.
  int inkRight = -1;
  for (int x = 638; x >= 560 && inkRight < 0; --x) {
    if (AnyPixelOtherThan(shot, QRect(x, title.Top, 1, title.Height), kGreen)) inkRight = x;
  }
  // A glyph keeps a pixel of its own space on the right at most.
  EXPECT_GE(inkRight, 620) << "the text stops short of the label's right edge";
  EXPECT_LE(inkRight, 621) << "the text runs past the label's right edge";
}

// White in the logo is see-through, so its corner shows the window's green.
TEST_F(Layout, LogoSitsInItsRectangleWithWhiteSeeThrough) {
  const QImage shot = Grab();
  EXPECT_EQ(Hex(shot.pixel(566, 355)), Hex(kGreen));
  EXPECT_TRUE(AnyPixelOtherThan(shot, QRect(575, 370, 45, 45), kGreen));
  EXPECT_FALSE(AnyPixelOtherThan(shot, QRect(565, 340, 67, 12), kGreen));
  for (int x = 565; x < 632; ++x) {
    for (int y = 354; y < 435; ++y) ASSERT_NE(shot.pixel(x, y), kWhite) << x << "," << y;
  }
}

// The build's copy of the logo at the size the window draws it is, pixel for pixel, what Qt's smooth
// scaling makes of the largest, which is what the window drew before there was a copy.
TEST(Pictures, TheLogoAtItsDrawnSizeIsWhatQtScalesTheLargestTo) {
  const PreparedPicture* largest = FindPicture("logo.bmp");
  const PreparedPicture* drawn = FindPicture("logo.bmp", 67, 79);
  ASSERT_NE(largest, nullptr);
  ASSERT_NE(drawn, nullptr);
  const auto image = [](const PreparedPicture& p) {
    return QImage(p.pixels, p.width, p.height, p.width * 4, QImage::Format_ARGB32_Premultiplied);
  };
  const QImage scaled = image(*largest).scaled(67, 79, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage copy = image(*drawn);
  for (int y = 0; y < 79; ++y) {
    const auto* want = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
    const auto* got = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
    for (int x = 0; x < 67; ++x) ASSERT_EQ(got[x], want[x]) << "premultiplied pixel at " << x << "," << y;
  }
}

TEST_F(Layout, ExitIsInPlaceWithTheFocusAndNextIsHidden) {
  QWidget* exit = Widget(*form_->btnExit);
  EXPECT_EQ(exit->geometry(), QRect(472, 400, 75, 33));
  EXPECT_TRUE(exit->isVisible());
  EXPECT_TRUE(exit->hasFocus());
  EXPECT_FALSE(Widget(*form_->btnNext)->isVisible());
  EXPECT_TRUE(AnyPixelOtherThan(Grab(), QRect(480, 405, 60, 24), kGreen));
}

// Every hint and the closing text must fit the hint box, above Next, with the real faces.
TEST_F(Layout, EveryHintWrapsInsideTheHintBox) {
  std::vector<std::string_view> hints;
  for (const lesson::Step& s : lesson::StepTable()) hints.push_back(s.hint);
  hints.push_back(lesson::kClosingHint);
  for (std::string_view hint : hints) {
    form_->StepHints->Caption = std::string(hint);
    const TLabel& label = *form_->StepHints;
    EXPECT_EQ(label.Width, 198);
    EXPECT_GT(label.Height, 21) << "a hint this long must wrap";
    EXPECT_LE(label.Top + label.Height, 272) << hint;
    const QImage shot = Grab();
    EXPECT_FALSE(AnyPixelOtherThan(shot, QRect(623, 56, 9, 210), kWhite))
        << "text past the right margin: " << hint;
  }
}

// A text is drawn in its face alone when that face has all of it, and with the fallback faces
// otherwise; its lines are as tall as Qt sets that text with every candidate face named.
TEST(TextFaces, EachTextHasAllItsGlyphsAndTheLineHeightQtGivesIt) {
  struct Case {
    const char* face;
    int height;
    std::string text;
  };
  const Case cases[] = {
      {"Times New Roman", 21, "100"},
      {"Times New Roman", 21, "請把 1 刪除"},
      {"標楷體", 21, std::string(lesson::FindStep(lesson::kFirstKey)->hint)},
      {"標楷體", 15, "Numira"},
      {"MS Sans Serif", 11, "Exit 步驟"},
  };
  const qt::QtTextMeasurer measurer;
  for (const Case& c : cases) {
    const FontSpec font{c.face, c.height, {}};
    const QString text = QString::fromStdString(c.text);
    EXPECT_EQ(MissingGlyphs(qt::ToQFont(font, text), text), 0) << c.text;
    const int qtHeight =
        QFontMetrics(qt::ToQFont(font)).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, text).height();
    EXPECT_EQ(measurer.TextLineHeight(font, c.text), qtHeight) << c.face << " " << c.height << ": " << c.text;
  }
}

}  // namespace
}  // namespace numira::testing
