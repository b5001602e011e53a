/*
 * Presses one key on a fresh button for each case and checks two things: whether PressKey reports
 * the key as used, and how often OnClick fired. A key reported as unused must come with no click.
 */
#include <gtest/gtest.h>

#include "Button.h"

namespace numira {
namespace {

struct Counter : TObject {
  void Clicked(TObject*) { ++clicks; }
  int clicks = 0;
};

TEST(ButtonKeys, EnterClicksTheFocusedButtonOnceAndOtherKeysAreLeftAlone) {
  struct Case {
    const char* rule;
    unsigned short key;
    bool used;
    int clicks;
  };
  const Case cases[] = {
      {"Enter clicks", vkReturn, true, 1},
      {"Space is the presentation's own press and release", vkSpace, false, 0},
      {"any other key is not the button's", 'A', false, 0},
  };
  for (const Case& c : cases) {
    TButton button(nullptr);
    Counter counter;
    button.OnClick = TNotifyEvent(&counter, &Counter::Clicked);
    EXPECT_EQ(button.PressKey(c.key), c.used) << c.rule;
    EXPECT_EQ(counter.clicks, c.clicks) << c.rule;
  }
}

}  // namespace
}  // namespace numira
