#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccessibleDescription.h"
#include "ActivatedLesson.h"
#include "Board.h"
#include "Form.h"
#include "LessonAccessibility.h"
#include "Panel.h"
#include "ufNumira.h"

namespace numira {
namespace {

using Role = AccessibleRole;
using Action = AccessibleAction;

// The lesson's window on screen, the board built, with the lesson's word on its controls.
struct Described : ::testing::Test, testing::ActivatedLesson {
  Described() {
    SetAccessibleDescriber(DescribeLessonControl);
    form.Visible = true;
  }
  ~Described() override { SetAccessibleDescriber(nullptr); }
};

AccessibleDescription Expect(Role role, std::string name, std::vector<Action> actions = {}) {
  AccessibleDescription d;
  d.role = role;
  d.name = std::move(name);
  d.actions = std::move(actions);
  return d;
}

// What each of the lesson's controls is to a screen reader.
TEST_F(Described, EachControlHasItsRoleNameStateAndActions) {
  Cell(45)->Font.Color = clAqua;
  AccessibleDescription unmarked = Expect(Role::CheckBox, "7", {Action::Toggle, Action::Press});
  unmarked.checkable = unmarked.focusable = true;
  AccessibleDescription marked = Expect(Role::CheckBox, "45", {Action::Toggle, Action::Press});
  marked.checkable = marked.checked = marked.focusable = true;
  AccessibleDescription title = Expect(Role::StaticText, "步驟一");
  title.readOnly = true;
  AccessibleDescription hiddenWarning = Expect(Role::Alert, "");
  hiddenWarning.invisible = hiddenWarning.focusable = true;
  struct Case {
    const char* what;
    const TControl* control;
    AccessibleDescription expected;
  };
  const Case cases[] = {
      // The form is the window, named by its caption.
      {"form", &form, Expect(Role::Window, "Vantiso──Numira")},
      // A number is a check box named by its number, checked when marked, toggled by a click.
      {"unmarked cell", Cell(7), unmarked},
      {"marked cell", Cell(45), marked},
      // Painted texts read as read-only text.
      {"step title", form.Steps, title},
      // The warning is an alert; hidden, it is invisible and offers nothing to do.
      {"hidden warning", form.paneWarning, hiddenWarning},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeAccessible(*c.control), c.expected) << c.what;
}

// After the finish the numbers are there to be read, no longer to be changed.
TEST_F(Described, FinishedCellsAreReadOnlyAndOfferNothing) {
  lesson::MakeInert(form);
  const AccessibleDescription d = DescribeAccessible(*Cell(7));
  EXPECT_EQ(d.role, Role::CheckBox);
  EXPECT_TRUE(d.readOnly);
  EXPECT_TRUE(d.focusable);
  EXPECT_TRUE(d.actions.empty());
}

// A warning without a caption is named by what its visible labels say, and offers a click once
// it is on screen.
TEST_F(Described, ShownWarningIsAnAlertNamedByItsMessage) {
  Cell(2)->Click();
  form.btnNext->Click();
  ASSERT_TRUE(form.paneWarning->Visible);
  const AccessibleDescription d = DescribeAccessible(*form.paneWarning);
  EXPECT_EQ(d.role, Role::Alert);
  EXPECT_EQ(d.name, form.shwWarning->Caption.Value());
  EXPECT_FALSE(d.name.empty());
  EXPECT_EQ(d.actions, std::vector<Action>{Action::Press});
}

// Without the program's word a panel is a button if it answers clicks, else a pane; a hidden one
// offers no click.
TEST(AccessibleDescription, PlainPanelsAreButtonsOrPanes) {
  TForm form{nullptr};
  form.Visible = true;
  auto* pane = new TPanel(&form);
  pane->Parent = &form;
  EXPECT_EQ(DescribeAccessible(*pane).role, Role::Pane);
  struct Clicked : TObject {
    void On(TObject*) {}
  } target;
  pane->OnClick = TNotifyEvent(&target, &Clicked::On);
  EXPECT_EQ(DescribeAccessible(*pane).role, Role::Button);
  EXPECT_EQ(DescribeAccessible(*pane).actions, std::vector<Action>{Action::Press});
  form.Visible = false;
  EXPECT_TRUE(DescribeAccessible(*pane).actions.empty()) << "not on screen";
}

// Texts read top to bottom, then left to right, whatever order they were made in.
TEST_F(Described, TextsReadInReadingOrder) {
  std::vector<std::string> order;
  for (const TLabel* label : AccessibleTexts(form)) order.push_back(label->Caption);
  const std::vector<std::string> expected{"Numira", "步驟一", form.StepHints->Caption};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace numira
