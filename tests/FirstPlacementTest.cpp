/*
 * Checks the position FirstPlacement gives a form before it is shown, for each placement rule
 * tried here. The fixture swaps in a desktop of fixed size through the shared Screen, so the
 * expected numbers do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "FirstPlacement.h"
#include "Form.h"
#include "Screen.h"

namespace numira {
namespace {

struct Desktop : DesktopSource {
  int DesktopWidth() const override { return 1280; }
  int DesktopHeight() const override { return 1024; }
};

// A 640 x 436 client area at a designed place (192, 114) on a 1280 x 1024 desktop.
struct Placement : ::testing::Test {
  Placement() {
    Screen->SetSource(&desktop);
    form.Left = 192;
    form.Top = 114;
    form.ClientWidth = 640;
    form.ClientHeight = 436;
  }
  // Screen outlives the fixture, so it must let go of the desktop member before that is destroyed.
  ~Placement() override { Screen->SetSource(nullptr); }
  Desktop desktop;
  TForm form{nullptr};
};

TEST_F(Placement, PositionSaysWhereTheOuterFrameGoes) {
  struct Case {
    const char* rule;
    TPosition position;
    // Thickness of the frame on each side, added to the client area: 1 + 640 + 1 = 642 wide and 24
    // + 436 + 1 = 461 high.
    int frameLeft, frameTop, frameRight, frameBottom;
    TPoint at;
  };
  const Case cases[] = {
      {"designed: where the design put it", poDesigned, 0, 0, 0, 0, {192, 114}},
      {"designed: the frame changes nothing", poDesigned, 1, 24, 1, 1, {192, 114}},
      {"centred, frame not known yet: the client area is centred", poScreenCenter, 0, 0, 0, 0, {320, 294}},
      // (1280 - 642) / 2 and (1024 - 461) / 2, truncated
      {"centred, frame known: the frame is centred", poScreenCenter, 1, 24, 1, 1, {319, 281}},
      {"the main form centred on the main form is centred on the desktop",
       poMainFormCenter,
       1,
       24,
       1,
       1,
       {319, 281}},
  };
  for (const Case& c : cases) {
    form.Position = c.position;
    form.SetFrameExtents(c.frameLeft, c.frameTop, c.frameRight, c.frameBottom);
    EXPECT_EQ(FirstPlacement(form), c.at) << c.rule;
  }
}

TEST_F(Placement, ASecondFormCentresOnTheMainForm) {
  TForm* main = nullptr;
  // The first form created through Application becomes the main form, so this call must come
  // before the one for the second form.
  Application->CreateForm(main);
  main->Left = 100;
  main->Top = 50;
  main->ClientWidth = 800;
  main->ClientHeight = 600;
  TForm* second = nullptr;
  Application->CreateForm(second);
  second->ClientWidth = 200;
  second->ClientHeight = 100;
  second->Position = poMainFormCenter;
  const TPoint at = FirstPlacement(*second);
  second->Position = poScreenCenter;
  const TPoint onDesktop = FirstPlacement(*second);
  // Frees both forms, so the two positions are copied out beforehand and compared afterwards.
  Application->DestroyForms();
  // Half the room left over in the main form, (800 - 200) / 2 and (600 - 100) / 2, added to its
  // own corner.
  EXPECT_EQ(at, (TPoint{100 + 300, 50 + 250}));
  EXPECT_EQ(onDesktop, (TPoint{540, 462}));
}

}  // namespace
}  // namespace numira
