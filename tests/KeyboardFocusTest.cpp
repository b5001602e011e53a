/*
 * Checks how the focus moves among a form's controls, without a window or real key presses. A
 * fixture builds one small tree of buttons and a panel, and the tests ask plain functions for the
 * list of tab stops, the first focus, the next focus and whether a leaving control takes the focus
 * with it. The cases hide controls, call the function and show the controls again, so they all
 * start from the same tree. Results are compared by control name, with an empty name standing for
 * no control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Button.h"
#include "Form.h"
#include "KeyboardFocus.h"
#include "Panel.h"

namespace numira {
namespace {

// Keeps the order and any repeats, so comparing the result checks the sequence as well as the
// members. The pointers are read without a null check.
std::vector<std::string> Names(const std::vector<TWinControl*>& controls) {
  std::vector<std::string> names;
  for (const TWinControl* c : controls) names.push_back(c->Name);
  return names;
}

// A form with buttons made out of tab order, one pair sharing a number, and a panel holding
// two buttons of its own.
struct Focus : ::testing::Test {
  // The order of these calls is part of the test data. late joins first with number 5 and early
  // joins near the end with 0, so a list in plain joining order would not match. tieFirst must
  // join before tieSecond, because both have number 1 and only joining order separates them.
  Focus() {
    form.Visible = true;
    late = Add<TButton>(&form, "late", 5);
    tieFirst = Add<TButton>(&form, "tieFirst", 1);
    box = Add<TPanel>(&form, "box", 2);
    inner2 = Add<TButton>(box, "inner2", 1);
    inner1 = Add<TButton>(box, "inner1", 0);
    tieSecond = Add<TButton>(&form, "tieSecond", 1);
    unnumbered = Add<TButton>(&form, "unnumbered", -1);
    early = Add<TButton>(&form, "early", 0);
    offStop = Add<TButton>(&form, "offStop", 3);
    // Number 3 would put it between box (2) and late (5), so it would turn up after inner2 if
    // TabStop were ignored.
    offStop->TabStop = false;
  }
  template <typename T>
  T* Add(TWinControl* parent, const char* name, int order) {
    // The form is the owner even of the buttons inside box; only Parent, set last, says whose
    // children they are.
    auto* c = new T(&form);
    c->Name = name;
    c->TabOrder = order;
    c->Parent = parent;
    return c;
  }
  TForm form{nullptr};
  TButton *late, *tieFirst, *inner2, *inner1, *tieSecond, *unnumbered, *early, *offStop;
  TPanel* box;
};

// Tab visits each parent's children by number, ties and unnumbered ones in the order they
// joined, and a container's stops right after the container's own place.
TEST_F(Focus, TabVisitsStopsByNumberTiesInJoiningOrderAndContainersInPlace) {
  const std::vector<std::string> order{"early",  "tieFirst", "tieSecond", "inner1",
                                       "inner2", "late",     "unnumbered"};
  EXPECT_EQ(Names(TabStops(form)), order);
}

TEST_F(Focus, TheFirstFocusIsTheFirstStopThatIsShowing) {
  struct Case {
    const char* rule;
    std::vector<TControl*> hidden;
    const char* first;
  };
  // Only box itself is hidden in the third case. inner1 and inner2 keep their own Visible, so
  // reaching late shows that a hidden parent rules out its children.
  const Case cases[] = {
      {"all shown: the lowest number", {}, "early"},
      {"a hidden stop is skipped", {early}, "tieFirst"},
      {"the stops inside a hidden container are skipped", {early, tieFirst, tieSecond, box}, "late"},
      {"no stop showing: no focus", {early, tieFirst, tieSecond, box, late, unnumbered}, ""},
  };
  for (const Case& c : cases) {
    for (TControl* h : c.hidden) h->Visible = false;
    const TWinControl* first = FirstFocus(form);
    EXPECT_EQ(first != nullptr ? first->Name : "", c.first) << c.rule;
    // The check above is an EXPECT, which lets the loop go on after a failure, so the controls are
    // shown again for the next case either way.
    for (TControl* h : c.hidden) h->Visible = true;
  }
}

// The order is early, tieFirst, tieSecond, inner1, inner2, late, unnumbered.
TEST_F(Focus, TabMovesAlongTheShowingStopsAndWrapsAroundTheForm) {
  struct Case {
    const char* rule;
    std::vector<TControl*> hidden;
    TControl* focused;
    bool backwards;
    const char* next;
  };
  const Case cases[] = {
      {"forwards to the next stop", {}, early, false, "tieFirst"},
      {"backwards to the one before", {}, late, true, "inner2"},
      {"out of a container to the stop after it", {}, inner2, false, "late"},
      {"into a container from the stop before it", {}, tieSecond, false, "inner1"},
      {"past the last stop back to the first", {}, unnumbered, false, "early"},
      {"back past the first stop to the last", {}, early, true, "unnumbered"},
      {"from nothing forwards to the first", {}, nullptr, false, "early"},
      {"from nothing backwards to the last", {}, nullptr, true, "unnumbered"},
      {"from the form to the first", {}, &form, false, "early"},
      {"from a control that is no stop to the first", {}, offStop, false, "early"},
      {"a hidden stop is passed over", {tieSecond}, tieFirst, false, "inner1"},
      {"a hidden container's stops are passed over", {box}, late, true, "tieSecond"},
      {"the wrap passes over a hidden last stop", {unnumbered}, late, false, "early"},
      {"the wrap passes over a hidden first stop", {early}, tieFirst, true, "unnumbered"},
      {"from a hidden stop to the first showing", {early}, early, false, "tieFirst"},
      {"one stop showing keeps the focus",
       {early, tieFirst, tieSecond, box, unnumbered},
       late,
       false,
       "late"},
      {"no stop showing: nowhere", {early, tieFirst, tieSecond, box, late, unnumbered}, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    for (TControl* h : c.hidden) h->Visible = false;
    // The focused control may be null, hidden or no stop at all. With tieSecond hidden, going
    // forwards from tieFirst gives inner1, the next stop in the list that shows.
    const TWinControl* next = NextFocus(form, c.focused, c.backwards);
    EXPECT_EQ(next != nullptr ? next->Name : "", c.next) << c.rule;
    for (TControl* h : c.hidden) h->Visible = true;
  }
}

TEST_F(Focus, LeavingTakesTheFocusOnlyFromItselfAndWhatItHolds) {
  struct Case {
    const char* rule;
    TControl* leaving;
    TControl* focused;
    bool takes;
  };
  const Case cases[] = {
      {"the focused control itself", early, early, true},
      {"the container holding the focused control", box, inner1, true},
      {"the form holds everything", &form, inner2, true},
      {"a sibling of the focused control", late, early, false},
      {"a control inside the focused one's container, not the focused one", inner2, inner1, false},
      {"nothing focused", box, nullptr, false},
  };
  // The leaving control is a reference and must exist, while the focused one may be null, and then
  // nothing is taken.
  for (const Case& c : cases) EXPECT_EQ(TakesFocusAway(*c.leaving, c.focused), c.takes) << c.rule;
}

}  // namespace
}  // namespace numira
