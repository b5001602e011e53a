#include "WindowHarness.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "CellLookup.h"

namespace numira::testing {

double TestScale() {
  const char* scale = std::getenv("NUMIRA_TEST_SCALE");
  return scale != nullptr ? std::atof(scale) : 1.0;
}

WindowTest::WindowTest() : form_(new TForm1(nullptr)), presenter_(std::make_unique<qt::FormPort>(*form_)) {
  presenter_->Show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(Window()));
  Settle();
}

WindowTest::~WindowTest() {
  presenter_.reset();
  delete form_;
  Settle();
}

TPanel* WindowTest::Cell(int n) const { return testing::FindCell(*form_, n); }

std::set<int> WindowTest::Numbers() const { return testing::CellNumbers(*form_); }

void WindowTest::HoverAt(QPoint clientPoint) {
  // Qt drops a move to where the pointer already is, as a real pointer cannot make one. Come
  // from inside the hint box, where hovering does nothing, so every hover is a real move.
  const QPoint neutral = clientPoint == QPoint(630, 250) ? QPoint(631, 250) : QPoint(630, 250);
  QTest::mouseMove(Window(), neutral);
  QTest::mouseMove(Window(), clientPoint);
  Settle();
}

void WindowTest::HoverCell(int n, QPoint offset) {
  const TBounds place = CellBounds(n);
  HoverAt(QPoint(place.left, place.top) + offset);
}

void WindowTest::ClickAt(QPoint clientPoint) {
  QWidget* target = Window()->childAt(clientPoint);
  if (target == nullptr) target = Window();
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(Window(), clientPoint));
  Settle();
}

void WindowTest::ClickCell(int n) {
  const TBounds place = CellBounds(n);
  ClickAt(QPoint(place.left + place.width / 2, place.top + place.height / 2));
}

void WindowTest::DoubleClickCell(int n) {
  const TBounds place = CellBounds(n);
  // What a mouse sends for a double-click, release included: press, release, press, release, in
  // quick succession through the window system, which makes the second press a double-click.
  QTest::mouseDClick(Window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(place.left + place.width / 2, place.top + place.height / 2));
  Settle();
}

void WindowTest::ClickNext() {
  QWidget* next = Widget(*form_->btnNext);
  ASSERT_TRUE(next->isVisible());
  QTest::mouseClick(next, Qt::LeftButton);
  Settle();
}

void WindowTest::ReactivateFromAnotherWindow() {
  QWidget other;
  other.resize(100, 100);
  other.show();
  other.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
  Window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(Window()));
  Settle();
}

void WindowTest::MarkByClicking(const std::set<int>& numbers) {
  for (int n : numbers) {
    if (Cell(n)->Font.Color != clAqua) ClickCell(n);
  }
}

void WindowTest::Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

QImage WindowTest::Grab() {
  Settle();
  return Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace numira::testing
