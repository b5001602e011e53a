#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivatedLesson.h"
#include "Board.h"
#include "FormPresenter.h"
#include "RecordingPort.h"
#include "SieveModel.h"

namespace numira {
namespace {

constexpr unsigned short kShiftTab = 0x109;  // this file's own name for Shift+Tab

// The lesson's window on a port that records, worked by the keys a learner presses. A key goes
// where a toolkit sends it: Tab to the focus order, any other to the focused control, Space on a
// button to the button's own press.
struct KeyboardLesson : ::testing::Test, testing::ActivatedLesson {
  KeyboardLesson() {
    presenter.Build();
    presenter.Show();
  }

  void Press(unsigned short key, bool repeat = false) {
    if (key == vkTab || key == kShiftTab) {
      presenter.FocusNext(key == kShiftTab);
      return;
    }
    TWinControl& target = port.focused != nullptr ? *port.focused : static_cast<TWinControl&>(form);
    const bool used = presenter.KeyDown(target, key, {}, repeat);
    if (!used && !repeat && key == vkSpace && dynamic_cast<TButton*>(&target) != nullptr)
      presenter.ControlClicked(target);
  }
  void Press(const std::vector<unsigned short>& keys) {
    for (unsigned short key : keys) Press(key);
  }

  std::string Focus() const { return NameOf(port.focused); }
  static std::string NameOf(const TControl* control) {
    if (control == nullptr) return "nothing";
    if (lesson::IsCell(*control)) return "cell " + std::to_string(control->Tag);
    return control->Name;
  }
  // The red frame stands around the cell, as the mouse puts it there.
  bool Framed(int n) const {
    const TBounds cell = testing::CellBounds(n);
    return form.boxSelect->BoundsRect() ==
           TBounds{cell.left - 2, cell.top - 2, cell.width + 4, cell.height + 4};
  }
  bool Marked(int n) const { return Cell(n)->Font.Color == lesson::kMarked; }

  testing::RecordingPort port;
  FormPresenter presenter{form, port};
};

// Tab goes Next (when shown), Exit, then the board as one stop, and round; Shift+Tab the other
// way. With nothing focused Tab starts at Exit and Shift+Tab at the board.
TEST_F(KeyboardLesson, TabVisitsNextExitAndTheBoardInTurn) {
  EXPECT_EQ(Focus(), "btnExit") << "the first focus";
  struct Step {
    unsigned short key;
    const char* focus;
  };
  const Step steps[] = {
      {vkTab, "cell 1"},      // the board is the last stop
      {vkTab, "btnExit"},     // a hidden Next is skipped
      {kShiftTab, "cell 1"},  // backwards from the first stop to the last
      {vkSpace, "cell 1"},    // a mark shows Next
      {vkTab, "btnNext"},     {vkTab, "btnExit"},    {vkTab, "cell 1"}, {kShiftTab, "btnExit"},
      {kShiftTab, "btnNext"}, {vkReturn, "nothing"},  // a pass hides Next, and its focus goes with it
      {vkTab, "btnExit"},     {kShiftTab, "cell 2"},  // the board's cursor followed the removed 1
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Focus(), step.focus) << "after key " << step.key;
  }
  port.focused = nullptr;
  Press(kShiftTab);
  EXPECT_EQ(Focus(), "cell 2") << "Shift+Tab from nothing goes to the board";
}

// The arrows walk the cursor over the remaining cells; the focus and the red frame go with it.
TEST_F(KeyboardLesson, ArrowsMoveTheCursorAndTheFrameWithIt) {
  Press(vkTab);
  ASSERT_EQ(Focus(), "cell 1");
  EXPECT_TRUE(Framed(1)) << "the board took the focus";
  struct Step {
    unsigned short key;
    int cell;
  };
  const Step steps[] = {{vkRight, 2}, {vkDown, 12}, {vkLeft, 11}, {vkUp, 1}, {vkUp, 1}, {vkLeft, 1}};
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Focus(), "cell " + std::to_string(step.cell)) << "after key " << step.key;
    EXPECT_TRUE(Framed(step.cell)) << "after key " << step.key;
    EXPECT_TRUE(Cell(step.cell)->TabStop) << "the board's one stop is the cursor";
  }
  Press(vkRight);
  Press(vkRight, true);
  EXPECT_EQ(Focus(), "cell 3") << "a held arrow walks on";
  EXPECT_FALSE(Cell(1)->TabStop);
}

// Space toggles the cursor's cell as a click does: Next shows; a held Space toggles once; once
// the cells stop answering clicks, Space does nothing.
TEST_F(KeyboardLesson, SpaceTogglesTheCursorCellAsAClickDoes) {
  Press({vkTab, vkRight});
  Press(vkSpace);
  EXPECT_TRUE(Marked(2));
  EXPECT_TRUE(form.btnNext->Visible);
  Press(vkSpace, true);
  EXPECT_TRUE(Marked(2)) << "a held Space toggles once";
  Press(vkSpace);
  EXPECT_FALSE(Marked(2));
  lesson::MakeInert(form);
  Press(vkSpace);
  EXPECT_FALSE(Marked(2)) << "after the finish";
}

// The warning takes the focus; Escape, Space and Enter each put it away as a click does and give
// the focus back to Next. While it shows, Tab and the arrows reach nothing behind it.
TEST_F(KeyboardLesson, WarningHoldsTheFocusUntilAKeyPutsItAway) {
  for (unsigned short dismiss : {vkEscape, vkSpace, vkReturn}) {
    Press({vkTab, vkRight, vkSpace, vkTab});  // 2 marked: wrong for the first step
    ASSERT_EQ(Focus(), "btnNext");
    Press(vkReturn);
    ASSERT_TRUE(form.paneWarning->Showing());
    EXPECT_EQ(Focus(), "paneWarning");
    Press(vkReturn, true);
    EXPECT_TRUE(form.paneWarning->Showing()) << "a held Enter does not put away the warning it brought";
    Press({vkTab, kShiftTab, vkRight});
    EXPECT_EQ(Focus(), "paneWarning");
    Press(dismiss);
    EXPECT_FALSE(form.paneWarning->Showing()) << "key " << dismiss;
    EXPECT_EQ(Focus(), "btnNext") << "key " << dismiss;
    Press({vkTab, vkTab, vkSpace, vkTab, vkTab});  // unmark, and round to Exit for the next key
  }
  for (int n : {2, 3, 4}) EXPECT_FALSE(Marked(n));
}

// A pass that removes the cursor's cell moves the cursor on; if the board had the focus, the
// focus and the frame go with it, else the focus stays where the pass left it.
TEST_F(KeyboardLesson, RemovedCursorCellHandsTheCursorOn) {
  Press({vkTab, vkSpace});                  // 1 marked, the board focused
  presenter.ControlClicked(*form.btnNext);  // a click that leaves the focus on the board
  EXPECT_EQ(Cell(1), nullptr);
  EXPECT_EQ(Focus(), "cell 2");
  EXPECT_TRUE(Framed(2));
  EXPECT_TRUE(Cell(2)->TabStop);
}

// Enter on a focused button presses it once.
TEST_F(KeyboardLesson, EnterPressesTheFocusedButtonOnce) {
  ASSERT_EQ(Focus(), "btnExit");
  Press(vkReturn);
  EXPECT_TRUE(port.closed);
}

// A key that neither the form nor the focused control gives a meaning is the toolkit's: Space on
// a button presses it, and any other goes on to whatever the toolkit does with it.
TEST_F(KeyboardLesson, KeysWithoutAMeaningAreLeftToTheToolkit) {
  struct Case {
    const char* what;
    TWinControl* control;
    unsigned short key;
  };
  Press(vkTab);
  const Case cases[] = {
      {"Space on Exit", form.btnExit, vkSpace},   {"Escape on Exit", form.btnExit, vkEscape},
      {"an arrow on Exit", form.btnExit, vkLeft}, {"Escape on the board", Cell(1), vkEscape},
      {"Enter on the board", Cell(1), vkReturn},  {"Space on the window itself", &form, vkSpace},
      {"a key no port names", &form, 0},
  };
  for (const Case& c : cases) EXPECT_FALSE(presenter.KeyDown(*c.control, c.key, {}, false)) << c.what;
  EXPECT_FALSE(port.closed);
}

}  // namespace
}  // namespace numira
