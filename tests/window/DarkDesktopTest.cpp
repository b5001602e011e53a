#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "WindowHarness.h"

namespace numira::testing {
namespace {

// A dark desktop theme reaches the widgets as the application's palette, which is where a
// platform theme (GTK's dark Adwaita, a dark KDE scheme) puts it.
class DarkDesktopPalette {
 protected:
  DarkDesktopPalette() : before_(QApplication::palette()) {
    QPalette dark(QColor(0x35, 0x35, 0x35));  // Adwaita dark's window and button grey
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    QApplication::setPalette(dark);
  }
  ~DarkDesktopPalette() { QApplication::setPalette(before_); }

 private:
  QPalette before_;
};

class DarkDesktop : protected DarkDesktopPalette, public WindowTest {
 protected:
  // Next shows once a number is clicked.
  void ShowNext() {
    ClickCell(50);
    ASSERT_TRUE(Widget(*form_->btnNext)->isVisible());
  }

  QImage GrabButton(const TButton& button) { return Grab().copy(Widget(button)->geometry()); }
};

double Luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face is the colour most of the button's inside has; the caption is the pixel that stands
// out from it most.
struct FaceAndCaption {
  QRgb face, caption;
};

FaceAndCaption Read(const QImage& button) {
  std::map<QRgb, int> counts;
  const QRect inside = button.rect().adjusted(4, 4, -4, -4);
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[button.pixel(x, y)];
  const QRgb face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->first;
  QRgb caption = face;
  for (const auto& [colour, n] : counts) {
    if (Contrast(colour, face) > Contrast(caption, face)) caption = colour;
  }
  return {face, caption};
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

std::string Hex(QRgb c) {
  return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

TEST_F(DarkDesktop, BothCaptionsReadAgainstTheirFace) {
  ShowNext();
  for (const TButton* button : {form_->btnNext, form_->btnExit}) {
    const FaceAndCaption look = Read(GrabButton(*button));
    EXPECT_GE(Contrast(look.caption, look.face), 4.5)
        << button->Name << ": caption " << Hex(look.caption) << " on face " << Hex(look.face);
    EXPECT_EQ(look.caption, kNavy) << button->Name;
  }
}

// Qt shows where the focus is once the keyboard has moved it, as Windows does.
TEST_F(DarkDesktop, FocusAndPressStillShow) {
  ShowNext();
  // Next comes before Exit in the round.
  const auto tab = [this](Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Tab, modifiers);
    Settle();
  };
  tab(Qt::ShiftModifier);
  ASSERT_TRUE(Widget(*form_->btnNext)->hasFocus());
  const QImage nextFocused = GrabButton(*form_->btnNext);
  const QImage exitUnfocused = GrabButton(*form_->btnExit);
  tab(Qt::NoModifier);
  ASSERT_TRUE(Widget(*form_->btnExit)->hasFocus());
  // A few pixels of outline are enough to see, a stray one is not.
  constexpr int kVisible = 40;
  EXPECT_GE(DifferingPixels(nextFocused, GrabButton(*form_->btnNext)), kVisible) << "Next losing the focus";
  EXPECT_GE(DifferingPixels(exitUnfocused, GrabButton(*form_->btnExit)), kVisible) << "Exit taking the focus";

  // Pressed and let go outside, so nothing is clicked.
  tab(Qt::ShiftModifier);
  QWidget* next = Widget(*form_->btnNext);
  QTest::mousePress(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
  const QImage nextPressed = GrabButton(*form_->btnNext);
  QTest::mouseRelease(next, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
  Settle();
  EXPECT_GE(DifferingPixels(nextFocused, nextPressed), kVisible) << "Next held down";
  EXPECT_FALSE(form_->paneWarning->Visible) << "letting go outside Next pressed it";
}

}  // namespace
}  // namespace numira::testing
