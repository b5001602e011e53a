/*
 * Checks the board of numbered cells and the operations on it: recognising a cell, toggling its
 * colour, removing marked cells and switching off clicks. Most tests build a fresh form from the
 * shared fixture, mark cells by clicking them and then read the board back through its numbers,
 * colours and bounds. The form also carries a warning panel, a button and two labels, so the tests
 * can show that non-cells are left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "LessonFixture.h"

namespace numira {
namespace {

using testing::CellBounds;
using testing::LessonForm;

TEST(Board, HoldsCellsOneToHundredInOrderUnmarkedAndClickable) {
  LessonForm form;
  int expected = 1;
  // expected moves on only at a cell, so the walk also proves that the cells were created in
  // number order. Ending at 101 means exactly 100 were found.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* cell = dynamic_cast<TPanel*>(form.Components(i));
    if (cell == nullptr || cell == form.warning) continue;
    EXPECT_EQ(cell->Tag, expected);
    EXPECT_EQ(cell->Caption.Value(), std::to_string(expected));
    EXPECT_EQ(cell->Font.Color, clBlue);
    EXPECT_TRUE(cell->OnClick.Assigned());
    EXPECT_EQ(cell->BoundsRect(), CellBounds(expected));
    ++expected;
  }
  EXPECT_EQ(expected, 101);
  // Fixed numbers check the layout apart from CellBounds. Cell 100 is nine places across and nine
  // down from cell 1, and 10 + 9 * 40 = 370.
  EXPECT_EQ(form.Cell(1)->BoundsRect(), (TBounds{10, 10, 38, 38}));
  EXPECT_EQ(form.Cell(100)->BoundsRect(), (TBounds{370, 370, 38, 38}));
}

// Only a panel numbered 1 to 100 is a cell: not the warning panel (0), nor a numbered label.
TEST(Board, ACellIsAPanelNumberedOneToHundred) {
  struct Case {
    bool panel;
    int number;
    bool cell;
  };
  for (const Case c : {Case{true, 1, true}, Case{true, 100, true}, Case{true, 0, false},
                       Case{true, 101, false}, Case{true, -1, false}, Case{false, 5, false}}) {
    TPanel panel(nullptr);
    TLabel label(nullptr);
    // The cast gives both branches a common type, so control refers to the panel or label itself
    // and IsCell sees its real type.
    TControl& control = c.panel ? static_cast<TControl&>(panel) : label;
    control.Tag = c.number;
    EXPECT_EQ(lesson::IsCell(control), c.cell) << (c.panel ? "panel " : "label ") << c.number;
  }
}

TEST(Toggle, OnlyExactBlueBecomesAquaAndEverythingElseBecomesBlue) {
  struct Case {
    TColor before, after;
  };
  for (const Case c :
       {Case{clBlue, clAqua}, Case{clAqua, clBlue}, Case{clNavy, clBlue}, Case{0xFE0000, clBlue}}) {
    TPanel cell(nullptr);
    cell.Font.Color = c.before;
    lesson::Toggle(cell);
    EXPECT_EQ(cell.Font.Color, c.after) << std::hex << c.before;
  }
}

TEST(Toggle, TwiceLeavesTheCellAsItWas) {
  LessonForm form;
  form.Cell(7)->Click();
  form.Cell(7)->Click();
  EXPECT_EQ(form.Cell(7)->Font.Color, clBlue);
}

TEST(KillCells, WithNothingMarkedChangesNothing) {
  LessonForm form;
  const int before = form.ComponentCount();
  lesson::KillCells(form);
  EXPECT_EQ(form.ComponentCount(), before);
}

// The warning panel is a panel too, but navy: no rule may select it.
TEST(KillCells, WithEveryCellMarkedLeavesOnlyTheNonCells) {
  LessonForm form;
  for (int n = 1; n <= 100; ++n) form.Cell(n)->Click();
  lesson::KillCells(form);
  EXPECT_TRUE(form.Numbers().empty());
  // The four are the warning panel, Next, the title and the hint. Both counts are checked because
  // a removed cell has to leave its owner's list and its parent's list.
  ASSERT_EQ(form.ComponentCount(), 4);
  EXPECT_EQ(form.Components(0), form.warning);
  EXPECT_EQ(form.ControlCount(), 4);
}

// The board does not close up: survivors keep numbers, captions and places.
TEST(KillCells, SurvivorsKeepTheirNumbersCaptionsAndPlaces) {
  LessonForm form;
  for (int n = 2; n <= 100; n += 2) form.Cell(n)->Click();
  lesson::KillCells(form);
  EXPECT_EQ(form.Numbers().size(), 50u);
  for (int n = 1; n <= 99; n += 2) {
    // The pointer is used just below, so a missing cell has to stop the test here.
    const TPanel* cell = form.Cell(n);
    ASSERT_NE(cell, nullptr) << n;
    EXPECT_EQ(cell->Caption.Value(), std::to_string(n));
    EXPECT_EQ(cell->BoundsRect(), CellBounds(n));
  }
}

// Once the lesson is over no cell reacts to a click, marked or not, while hovering still works.
TEST(MakeInert, CellsNoLongerToggleButStillFollowTheMouse) {
  LessonForm form;
  form.Cell(9)->Click();
  lesson::MakeInert(form);
  // Cell 5 is unmarked and cell 9 was marked before the clicks were switched off, so both
  // directions of the toggle are covered.
  for (int n : {5, 9}) {
    const TColor before = form.Cell(n)->Font.Color;
    form.Cell(n)->Click();
    EXPECT_EQ(form.Cell(n)->Font.Color, before) << n;
  }
  form.Cell(5)->MouseMove({}, 3, 3);
  EXPECT_EQ(form.hovers, 1);
}

}  // namespace
}  // namespace numira
