#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <cstdlib>

#include "WindowHarness.h"

namespace numira::testing {
namespace {

// Text is antialiased: count the pixels close to a colour, not only the exact ones.
int CountPixels(const QImage& image, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int d = std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                    std::abs(qBlue(p) - qBlue(colour));
      n += d <= 60 ? 1 : 0;
    }
  }
  return n;
}

QRect CellRect(int n) {
  const TBounds b = CellBounds(n);
  return {b.left, b.top, b.width, b.height};
}

using Board = WindowTest;

TEST_F(Board, FirstActivationBuildsTheHundredCellsOnTheWindowsGreen) {
  EXPECT_EQ(Numbers().size(), 100u);
  EXPECT_EQ(form_->Tag, 1);
  EXPECT_FALSE(form_->paneWarning->Visible);
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{0, 0, 1, 1}));
  const QImage shot = Grab();
  // Parent background: the cell shows the window's green around its blue number.
  EXPECT_EQ(shot.pixel(CellRect(45).center() + QPoint(0, 15)), kGreen);
  EXPECT_GT(CountPixels(shot, CellRect(45), kBlue), 20);
}

TEST_F(Board, HoverFramesTheCellTwoPixelsOutAndIgnoresTheGaps) {
  HoverCell(23);
  const TBounds cell = CellBounds(23);
  ASSERT_EQ(cell, (TBounds{90, 90, 38, 38}));
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{cell.left - 2, cell.top - 2, 42, 42}));
  QImage shot = Grab();
  EXPECT_EQ(shot.pixel(cell.left - 1, cell.top + 19), kRed);
  EXPECT_EQ(shot.pixel(cell.left - 2, cell.top - 2), kRed);
  EXPECT_EQ(shot.pixel(cell.left + 39, cell.top + 39), kRed);

  // The two-pixel gap between 23 and 24 belongs to no cell.
  HoverAt(QPoint(cell.left + 38, cell.top + 19));
  EXPECT_EQ(form_->boxSelect->Left, cell.left - 2);

  HoverCell(24, {1, 1});
  EXPECT_EQ(form_->boxSelect->Left, 128);
  shot = Grab();
  EXPECT_EQ(shot.pixel(cell.left - 1, cell.top + 19), kGreen) << "the old frame is wiped";
}

TEST_F(Board, AClickTogglesTheNumberAndRevealsNext) {
  ClickCell(17);
  EXPECT_EQ(Cell(17)->Font.Color, clAqua);
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
  QImage shot = Grab();
  EXPECT_GT(CountPixels(shot, CellRect(17), kAqua), 20);
  EXPECT_EQ(CountPixels(shot, CellRect(17), kBlue), 0);

  ClickCell(17);
  EXPECT_EQ(Cell(17)->Font.Color, clBlue);
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
  shot = Grab();
  EXPECT_EQ(CountPixels(shot, CellRect(17), kAqua), 0);
}

// The second press of a double-click is no click, so the release after it toggles nothing back.
TEST_F(Board, ADoubleClickTogglesOnce) {
  DoubleClickCell(30);
  EXPECT_EQ(Cell(30)->Font.Color, clAqua);
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "no button left held";
}

// A click is a press and a release over the same cell.
TEST_F(Board, PressOnOneCellAndReleaseOnAnotherIsNoClick) {
  const TBounds from = CellBounds(5);
  QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(from.left + 19, from.top + 19));
  QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(from.left + 19 + 40, from.top + 19));
  Settle();
  EXPECT_EQ(Cell(5)->Font.Color, clBlue);
  EXPECT_EQ(Cell(6)->Font.Color, clBlue);
  EXPECT_FALSE(form_->btnNext->Visible);
}

using Warning = WindowTest;

TEST_F(Warning, AWrongStepCoversTheWindowUntilClickedAndChangesNothing) {
  ClickCell(1);
  ClickCell(2);
  ClickNext();
  ASSERT_TRUE(form_->paneWarning->Visible);
  EXPECT_EQ(form_->shwWarning->Caption.Value(), TaughtStepAt(0)->error);
  EXPECT_EQ(Widget(*form_->paneWarning)->geometry(), QRect(1, 1, 638, 434));
  EXPECT_EQ(Window()->childAt(CellRect(55).center()), Widget(*form_->paneWarning));
  EXPECT_EQ(Window()->childAt(QPoint(500, 300)), Widget(*form_->paneWarning)) << "over Next";

  const QImage shot = Grab();
  EXPECT_EQ(CountPixels(shot, CellRect(1), kBlue) + CountPixels(shot, CellRect(1), kAqua), 0)
      << "cells hidden";
  EXPECT_EQ(shot.pixel(630, 260), kWhite) << "the hint box shows through";
  EXPECT_GT(CountPixels(shot, QRect(1, 1, 638, 434), kNavy), 500) << "the message is drawn";

  ClickAt(QPoint(200, 200));
  EXPECT_FALSE(form_->paneWarning->Visible);
  EXPECT_EQ(Numbers().size(), 100u);
  EXPECT_EQ(Cell(1)->Font.Color, clAqua);
  EXPECT_EQ(Cell(2)->Font.Color, clAqua);
  EXPECT_EQ(form_->btnNext->Tag, 0);
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
}

// The check has no memory: the same wrong board brings the same message again.
TEST_F(Warning, TheSameWrongBoardShowsTheSameMessageAgainAndTheBevelDismissesToo) {
  ClickCell(3);
  ClickCell(3);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ClickNext();
    ASSERT_TRUE(form_->paneWarning->Visible) << attempt;
    EXPECT_EQ(form_->shwWarning->Caption.Value(), TaughtStepAt(0)->error);
    ClickAt(attempt == 0 ? QPoint(320, 218) : QPoint(1, 200));  // the label, then the bevel
    EXPECT_FALSE(form_->paneWarning->Visible) << attempt;
  }
}

using Activation = WindowTest;

// Coming back re-centres the window's frame on the desktop, parks the hover frame and puts a
// shown warning away; the board and the step stay as they were.
TEST_F(Activation, ComingBackFromAnotherWindowOfTheProgram) {
  ClickCell(4);
  HoverCell(4);
  ClickNext();
  ASSERT_TRUE(Widget(*form_->paneWarning)->isVisible());
  form_->Left = 3;
  form_->Top = 5;
  ASSERT_EQ(Window()->frameGeometry().topLeft(), QPoint(3, 5));
  const int before = form_->ComponentCount();
  ReactivateFromAnotherWindow();
  EXPECT_EQ(form_->ComponentCount(), before) << "no second board";
  EXPECT_EQ(Cell(4)->Font.Color, clAqua);
  EXPECT_EQ(form_->btnNext->Tag, 0);
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{0, 0, 1, 1})) << "the frame is parked again";
  EXPECT_FALSE(form_->paneWarning->Visible);
  EXPECT_FALSE(Widget(*form_->paneWarning)->isVisible()) << "the warning is put away";
  const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
  const QRect frame = Window()->frameGeometry();
  const QPoint centred((desktop.width() - frame.width()) / 2, (desktop.height() - frame.height()) / 2);
  EXPECT_EQ(frame.topLeft(), centred);
  EXPECT_EQ(QPoint(form_->Left, form_->Top), centred);
}

using WholeLesson = WindowTest;

TEST_F(WholeLesson, ClickingThroughEveryStepEndsWithThePrimesAndInertCells) {
  for (const TaughtStep& step : kTaughtSteps) {
    ASSERT_EQ(form_->btnNext->Tag, step.key);
    MarkByClicking(RequiredMarks(step.key, Numbers()));
    ClickNext();
    ASSERT_FALSE(form_->paneWarning->Visible) << "key " << step.key;
    const TaughtStep* following = TaughtStepAt(step.nextKey);
    EXPECT_EQ(form_->Steps->Caption.Value(), following != nullptr ? following->title : kFinishedTitle);
    EXPECT_FALSE(Widget(*form_->btnNext)->isVisible());
  }
  EXPECT_EQ(Numbers(), (std::set<int>{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                      43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}));
  EXPECT_EQ(form_->StepHints->Caption.Value(), kFinishedHint);
  const QImage shot = Grab();
  EXPECT_EQ(CountPixels(shot, CellRect(4), kBlue), 0) << "a removed cell leaves a gap";
  EXPECT_EQ(shot.pixel(CellRect(4).center()), kGreen);

  ClickCell(11);
  EXPECT_EQ(Cell(11)->Font.Color, clBlue) << "cells no longer react";
  EXPECT_FALSE(Widget(*form_->btnNext)->isVisible());
  HoverCell(11);
  EXPECT_EQ(form_->boxSelect->Left, 8) << "hovering still works";
}

// A pass does not move the hover frame: it stays round the empty place of a removed cell until the
// mouse comes over another cell.
TEST_F(WholeLesson, TheHoverFrameStaysRoundARemovedCellsPlace) {
  HoverCell(1);
  ClickCell(1);
  ClickNext();
  ASSERT_EQ(form_->btnNext->Tag, 2);
  ASSERT_EQ(Cell(1), nullptr);
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{8, 8, 42, 42}));
  const QImage shot = Grab();
  EXPECT_EQ(shot.pixel(8, 29), kRed);
  EXPECT_EQ(shot.pixel(48, 29), kRed);
  EXPECT_EQ(shot.pixel(29, 29), kGreen) << "the cell is gone";

  HoverCell(12);
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{48, 48, 42, 42}));
}

// After a passed step the focused Next hides; the focus stays with the window so a key press
// does not fall through to Exit and end the lesson.
TEST_F(WholeLesson, AKeyPressAfterAPassedStepPressesNothing) {
  ClickCell(1);
  QTest::mouseClick(Widget(*form_->btnNext), Qt::LeftButton);
  Settle();
  ASSERT_EQ(form_->btnNext->Tag, 2);
  QTest::keyClick(Window()->windowHandle(), Qt::Key_Space);
  Settle();
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_TRUE(form_->Visible);
}

}  // namespace
}  // namespace numira::testing
