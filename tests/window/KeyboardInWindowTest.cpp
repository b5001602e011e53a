// The lesson window worked by keyboard alone on the offscreen platform: every key goes in as a Qt
// key event to the window, and from there to whatever Qt has focused.

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <initializer_list>

#include <string>
#include <utility>
#include <vector>

#include "WindowHarness.h"

namespace numira::testing {
namespace {

// A key's name for a failure message; QTest::toString hands back memory the caller must free.
std::string KeyName(Qt::Key key) { return QKeySequence(QKeyCombination(key)).toString().toStdString(); }

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key kTab{Qt::Key_Tab};
// X sends Shift+Tab as a back tab with Shift held; a synthetic one may come as Tab with Shift.
const Key kBacktab{Qt::Key_Backtab, Qt::ShiftModifier};
const Key kShiftTab{Qt::Key_Tab, Qt::ShiftModifier};

class Keyboard : public WindowTest {
 protected:
  // Where the round starts: the window's own call, as a click on Exit would end the lesson.
  void FocusExit() {
    form_->btnExit->SetFocus();
    Settle();
  }
  void Press(const Key& key) {
    QTest::keyClick(Window()->windowHandle(), key.key, key.modifiers);
    Settle();
  }
  void Press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) Press(key);
  }
  // What Qt has focused, named as the learner sees it.
  std::string Focused() const {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return "nothing";
    if (focused == Window()) return "the window";
    if (focused == Widget(*form_->btnNext)) return "Next";
    if (focused == Widget(*form_->btnExit)) return "Exit";
    if (focused == Widget(*form_->paneWarning)) return "the warning";
    for (int n : Numbers()) {
      if (focused == Widget(*Cell(n))) return "cell " + std::to_string(n);
    }
    return "something else";
  }
  static bool FramedByRed(const QImage& shot, int n) {
    const TBounds cell = CellBounds(n);
    return shot.pixel(cell.left - 1, cell.top + 19) == kRed &&
           shot.pixel(cell.left + 38, cell.top + 19) == kRed;
  }
  // Text is antialiased: pixels close to aqua count.
  static bool Marked(const QImage& shot, int n) {
    const TBounds cell = CellBounds(n);
    int aqua = 0;
    for (int y = cell.top; y < cell.top + cell.height; ++y) {
      for (int x = cell.left; x < cell.left + cell.width; ++x) {
        const QRgb p = shot.pixel(x, y);
        aqua += qRed(p) < 60 && qGreen(p) > 200 && qBlue(p) > 200 ? 1 : 0;
      }
    }
    return aqua > 20;
  }
};

// Tab and Shift+Tab go round the window's own stops, the board one of them, whatever Qt's chain
// would do: from the window with nothing focused too, and never out of the warning.
TEST_F(Keyboard, TabGoesRoundTheWindowsStops) {
  struct Case {
    const char* what;
    bool nextShown;
    std::vector<Key> keys;
    std::vector<std::string> visited;
  };
  const std::vector<Case> cases = {
      {"Next hidden, Tab", false, {kTab, kTab, kTab}, {"cell 1", "Exit", "cell 1"}},
      {"Next hidden, Shift+Tab", false, {kBacktab, kBacktab}, {"cell 1", "Exit"}},
      {"Next shown, Tab", true, {kTab, kTab, kTab, kTab}, {"cell 1", "Next", "Exit", "cell 1"}},
      {"Next shown, Shift+Tab", true, {kBacktab, kShiftTab, kBacktab}, {"Next", "cell 1", "Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.nextShown != Widget(*form_->btnNext)->isVisible()) {
      Press({kTab, {Qt::Key_Space}});  // the board's cursor, then a toggle, as a click would
      Press({{Qt::Key_Space}, kTab});  // ...and back, leaving Next shown
    }
    ASSERT_EQ(Widget(*form_->btnNext)->isVisible(), c.nextShown);
    FocusExit();
    ASSERT_EQ(Focused(), "Exit");
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      Press(c.keys[i]);
      EXPECT_EQ(Focused(), c.visited[i]) << "after key " << i + 1;
    }
  }
}

// After a passed step the window itself keeps the focus: Tab goes to the first stop and Shift+Tab
// to the last, the board with its cursor moved on from the removed 1.
class KeyboardFromTheWindow : public Keyboard,
                              public ::testing::WithParamInterface<std::pair<Key, const char*>> {};

TEST_P(KeyboardFromTheWindow, TabStartsTheRoundAgain) {
  Press({kTab, {Qt::Key_Space}, kTab});
  ASSERT_EQ(Focused(), "Next");
  Press({Qt::Key_Return});
  ASSERT_EQ(form_->btnNext->Tag, 2);
  ASSERT_EQ(Focused(), "the window");
  Press(GetParam().first);
  EXPECT_EQ(Focused(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(TabAndShiftTab, KeyboardFromTheWindow,
                         ::testing::Values(std::pair{kTab, "Exit"}, std::pair{kBacktab, "cell 2"}));

TEST_F(Keyboard, TheWarningHoldsTheFocusUntilAKeyPutsItAway) {
  // 2 is no number to strike at the first step.
  Press({kTab, {Qt::Key_Right}});
  ASSERT_EQ(Focused(), "cell 2");
  for (const Key& away : {Key{Qt::Key_Escape}, Key{Qt::Key_Space}, Key{Qt::Key_Return}, Key{Qt::Key_Enter}}) {
    SCOPED_TRACE(KeyName(away.key));
    FocusExit();
    Press({kTab, {Qt::Key_Space}, kTab});
    ASSERT_EQ(Focused(), "Next");
    Press({Qt::Key_Return});
    ASSERT_TRUE(Widget(*form_->paneWarning)->isVisible());
    EXPECT_EQ(Focused(), "the warning");
    Press({kTab, kBacktab, {Qt::Key_Right}, {Qt::Key_Left}});
    EXPECT_EQ(Focused(), "the warning") << "Tab and the arrows reach nothing behind the warning";
    Press(away);
    EXPECT_FALSE(Widget(*form_->paneWarning)->isVisible());
    EXPECT_EQ(Focused(), "Next");
    EXPECT_EQ(form_->btnNext->Tag, 0) << "the step is still the first";
    Press({kTab, kTab, {Qt::Key_Space}});
    ASSERT_EQ(Cell(2)->Font.Color, clBlue);
  }
}

// The arrows reach the board: the focus and the red frame move with the cursor over the cells
// that remain, and Space marks the cell under it.
TEST_F(Keyboard, ArrowsMoveTheCursorAndSpaceMarksItsCell) {
  Press(kTab);
  ASSERT_EQ(Focused(), "cell 1");
  EXPECT_TRUE(FramedByRed(Grab(), 1)) << "the board took the focus";
  struct Step {
    Key key;
    int cursor;
  };
  const std::vector<Step> steps = {
      {{Qt::Key_Right}, 2}, {{Qt::Key_Down}, 12}, {{Qt::Key_Down, Qt::ShiftModifier}, 22},
      {{Qt::Key_Left}, 21}, {{Qt::Key_Left}, 21}, {{Qt::Key_Up}, 11},
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Focused(), "cell " + std::to_string(step.cursor)) << KeyName(step.key.key);
    EXPECT_TRUE(FramedByRed(Grab(), step.cursor)) << KeyName(step.key.key);
  }
  Press({Qt::Key_Space});
  QImage shot = Grab();
  EXPECT_TRUE(Marked(shot, 11));
  EXPECT_TRUE(Widget(*form_->btnNext)->isVisible());
  EXPECT_TRUE(FramedByRed(shot, 11));
  Press({Qt::Key_Space});
  EXPECT_FALSE(Marked(Grab(), 11));
}

// A button's arrows would move Qt's focus along its chain; they mean nothing here.
TEST_F(Keyboard, ArrowsOnAButtonMoveNoFocus) {
  Press({kTab, {Qt::Key_Space}, kTab});
  ASSERT_EQ(Focused(), "Next");
  for (const char* button : {"Next", "Exit"}) {
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
      Press({arrow});
      EXPECT_EQ(Focused(), button) << KeyName(arrow);
    }
    Press(kTab);
  }
}

// Enter and Space on Next each press it once: the step passes, and the next one is not sent on.
TEST_F(Keyboard, EnterOrSpaceOnNextPressesItOnce) {
  for (Qt::Key press : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
    SCOPED_TRACE(KeyName(press));
    const int key = form_->btnNext->Tag;
    const std::set<int> marks = RequiredMarks(key, Numbers());
    MarkByClicking(marks);
    FocusExit();
    Press(kBacktab);
    ASSERT_EQ(Focused(), "Next");
    Press({press});
    EXPECT_FALSE(Widget(*form_->paneWarning)->isVisible())
        << "a second press sent the next step's empty board";
    EXPECT_NE(form_->btnNext->Tag, key);
    EXPECT_FALSE(Widget(*form_->btnNext)->isVisible());
    for (int n : marks) EXPECT_EQ(Cell(n), nullptr) << n;
  }
}

// A click never hands a cell the focus: not from a button, not from another cell.
TEST_F(Keyboard, AClickOnACellTakesNoFocus) {
  ASSERT_EQ(Focused(), "Exit");
  ClickCell(45);
  EXPECT_EQ(Focused(), "Exit");
  EXPECT_EQ(Cell(45)->Font.Color, clAqua) << "the click itself counted";
  Press(kTab);
  ASSERT_EQ(Focused(), "cell 1");
  ClickCell(45);
  EXPECT_EQ(Focused(), "cell 1");
  Press({Qt::Key_Right});
  EXPECT_EQ(Focused(), "cell 2") << "the cursor stayed where the keys put it";
}

}  // namespace
}  // namespace numira::testing
