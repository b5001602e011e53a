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
    bool repeated;
    bool used;
    int clicks;
  };
  const Case cases[] = {
      {"Enter clicks", vkReturn, false, true, 1},
      {"a held Enter's repeats click nothing more, and go nowhere else", vkReturn, true, true, 0},
      {"Space is the presentation's own press and release", vkSpace, false, false, 0},
      {"any other key is not the button's", 'A', false, false, 0},
  };
  for (const Case& c : cases) {
    TButton button(nullptr);
    Counter counter;
    button.OnClick = TNotifyEvent(&counter, &Counter::Clicked);
    EXPECT_EQ(button.KeyDown(c.key, c.repeated), c.used) << c.rule;
    EXPECT_EQ(counter.clicks, c.clicks) << c.rule;
  }
}

}  // namespace
}  // namespace numira
