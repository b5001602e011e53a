#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Application.h"
#include "CellLookup.h"
#include "Screen.h"
#include "SieveModel.h"
#include "ufNumira.h"

namespace numira {
namespace {

struct Window : ::testing::Test {
  TForm1 form{nullptr};
};

// The designed controls in the order the window makes them, which is the order its surface paints
// the graphic ones in, each under its own name.
TEST_F(Window, DesignedControlsComeInTheDesignedOrderUnderTheirNames) {
  const std::pair<TComponent*, const char*> designed[] = {
      {form.imgLogo, "imgLogo"},         {form.boxSelect, "boxSelect"},   {form.Shape1, "Shape1"},
      {form.StepHints, "StepHints"},     {form.Steps, "Steps"},           {form.Shape2, "Shape2"},
      {form.Shape6, "Shape6"},           {form.Shape3, "Shape3"},         {form.Shape4, "Shape4"},
      {form.Shape5, "Shape5"},           {form.Label2, "Label2"},         {form.btnNext, "btnNext"},
      {form.paneWarning, "paneWarning"}, {form.shwWarning, "shwWarning"}, {form.btnExit, "btnExit"}};
  ASSERT_EQ(static_cast<std::size_t>(form.ComponentCount()), std::size(designed));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto& [control, name] = designed[i];
    EXPECT_EQ(form.Components(i), control) << name;
    EXPECT_EQ(control->Name, name);
  }
  EXPECT_EQ(form.Name, "Form1");
}

// With the board built, every control lies inside the client area, and the warning's label
// inside the warning panel, which owns nothing: the window owns every control.
TEST_F(Window, EveryControlLiesInsideTheClientArea) {
  form.Activate();
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TBounds b = form.Controls(i)->BoundsRect();
    EXPECT_EQ(form.ClientRect().Intersection(b), b) << form.Controls(i)->Name;
  }
  EXPECT_EQ(static_cast<TWinControl*>(form.shwWarning->Parent), form.paneWarning);
  const TBounds label = form.shwWarning->BoundsRect();
  EXPECT_EQ(form.paneWarning->ClientRect().Intersection(label), label);
  EXPECT_EQ(form.shwWarning->Owner(), &form);
  EXPECT_EQ(form.paneWarning->ComponentCount(), 0);
}

// The cells tile the board in rows of ten in reading order, all of one size and evenly spaced,
// none over another. Nothing designed lies on the board but the warning overlay, which is meant
// to cover it, and the red line runs under the board's whole width.
TEST_F(Window, CellsTileTheBoardAndNothingElseLiesOnIt) {
  form.Activate();
  std::vector<TBounds> cells;
  for (int n = 1; n <= 100; ++n) {
    const TPanel* cell = testing::FindCell(form, n);
    ASSERT_NE(cell, nullptr) << n;
    cells.push_back(cell->BoundsRect());
  }
  const TBounds first = cells[0];
  const int gap = cells[1].left - first.Right();
  EXPECT_GT(gap, 0) << "neighbours touch";
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const TBounds& c = cells[i];
    const TBounds& before = cells[i - 1];
    EXPECT_EQ(c.width, first.width) << i + 1;
    EXPECT_EQ(c.height, first.height) << i + 1;
    if (i % 10 != 0) {
      EXPECT_EQ(c.top, before.top) << i + 1 << " beside " << i;
      EXPECT_EQ(c.left, before.Right() + gap) << i + 1 << " beside " << i;
    } else {
      EXPECT_EQ(c.left, first.left) << i + 1 << " starts a row";
      EXPECT_EQ(c.top, cells[i - 10].Bottom() + gap) << i + 1 << " starts a row";
    }
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(c.Intersects(cells[j])) << i + 1 << " over " << j + 1;
  }
  TBounds board = first;
  for (const TBounds& c : cells) {
    const int right = std::max(board.Right(), c.Right());
    const int bottom = std::max(board.Bottom(), c.Bottom());
    board.left = std::min(board.left, c.left);
    board.top = std::min(board.top, c.top);
    board.width = right - board.left;
    board.height = bottom - board.top;
  }
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl& c = *form.Controls(i);
    if (testing::FindCell(form, c.Tag) == &c || &c == form.paneWarning) continue;
    EXPECT_FALSE(board.Intersects(c.BoundsRect())) << c.Name << " lies on the board";
  }
  const TBounds line = form.Shape2->BoundsRect();
  EXPECT_GE(line.top, board.Bottom());
  EXPECT_LE(line.left, board.left);
  EXPECT_GE(line.Right(), board.Right());
}

// The hint box holds the step's title and every hint the lesson gives, and ends above Next.
TEST_F(Window, TheHintBoxHoldsEveryStepsTextsAboveNext) {
  const TBounds box = form.Shape1->BoundsRect();
  EXPECT_LE(box.Bottom(), form.btnNext->Top);
  std::vector<std::string_view> hints{testing::kFinishedHint};
  for (const testing::TaughtStep& step : testing::kTaughtSteps) hints.push_back(step.hint);
  for (std::string_view hint : hints) {
    form.StepHints->Caption = std::string(hint);
    for (const TControl* text :
         {static_cast<const TControl*>(form.Steps), static_cast<const TControl*>(form.StepHints)}) {
      const TBounds b = text->BoundsRect();
      EXPECT_EQ(box.Intersection(b), b) << text->Name << " with " << hint;
    }
    EXPECT_FALSE(form.Steps->BoundsRect().Intersects(form.StepHints->BoundsRect())) << hint;
  }
}

// At the start the window shows the lesson's first step, with Next hidden and the key at its start.
TEST_F(Window, TheLessonStartsAtItsFirstStep) {
  EXPECT_EQ(form.Steps->Caption.Value(), testing::kTaughtSteps[0].title);
  EXPECT_EQ(form.StepHints->Caption.Value(), testing::kTaughtSteps[0].hint);
  EXPECT_EQ(form.btnNext->Tag, testing::kTaughtSteps[0].key);
  EXPECT_FALSE(form.btnNext->Visible);
}

// Activation is raised by the platform; here it is raised the way the presentation raises it.
TEST_F(Window, FirstActivationBuildsTheBoardOnceAndCentresEveryTime) {
  form.SetFrameExtents(1, 20, 1, 1);
  form.Activate();
  const int afterFirst = form.ComponentCount();
  EXPECT_EQ(afterFirst, 15 + 100);
  EXPECT_EQ(form.Tag, 1);
  EXPECT_FALSE(form.paneWarning->Visible);
  EXPECT_EQ(form.boxSelect->BoundsRect(), (TBounds{0, 0, 1, 1}));
  EXPECT_EQ(form.Left, (Screen->DesktopWidth() - form.Width) / 2);
  EXPECT_EQ(form.Top, (Screen->DesktopHeight() - form.Height) / 2);
  form.boxSelect->SetBounds(8, 8, 42, 42);
  form.Left = 5;
  form.Activate();
  EXPECT_EQ(form.ComponentCount(), afterFirst);
  EXPECT_EQ(form.boxSelect->BoundsRect(), (TBounds{0, 0, 1, 1}));
  EXPECT_EQ(form.Left, (Screen->DesktopWidth() - form.Width) / 2);
}

// Centring on a desktop narrower than the window truncates toward zero, as integer division does.
TEST_F(Window, CentringOnASmallDesktopTruncatesTowardZero) {
  struct Tiny : DesktopSource {
    int DesktopWidth() const override { return 600; }
    int DesktopHeight() const override { return 401; }
  } tiny;
  Screen->SetSource(&tiny);
  form.Activate();
  Screen->SetSource(nullptr);
  EXPECT_EQ(form.Left, -20);  // (600 - 640) / 2
  EXPECT_EQ(form.Top, -17);   // (401 - 436) / 2 = -17.5
}

TEST(ApplicationObject, CreateFormMakesTheFirstFormTheMainForm) {
  TForm1* first = nullptr;
  TForm1* second = nullptr;
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_EQ(first->Owner(), Application);
  Application->Run();  // headless: nothing to show, returns at once
  Application->DestroyForms();
  EXPECT_EQ(Application->ComponentCount(), 0);
}

}  // namespace
}  // namespace numira
