#include <gtest/gtest.h>

#include <string>

#include "Application.h"
#include "Screen.h"
#include "ufNumira.h"

namespace numira {
namespace {

struct Window : ::testing::Test {
  TForm1 form{nullptr};
};

TEST_F(Window, DesignedControlsSitWhereTheLayoutPutsThem) {
  struct Case {
    TControl* control;
    TBounds bounds;
  };
  const Case cases[] = {
      {form.imgLogo, {565, 354, 67, 81}},  {form.boxSelect, {448, 280, 65, 65}},
      {form.Shape1, {416, 23, 217, 249}},  {form.Shape2, {4, 412, 405, 1}},
      {form.Shape6, {0, 0, 640, 1}},       {form.Shape3, {0, 435, 640, 1}},
      {form.Shape4, {0, 1, 1, 434}},       {form.Shape5, {639, 1, 1, 434}},
      {form.btnNext, {416, 278, 130, 82}}, {form.paneWarning, {24, 88, 369, 241}},
      {form.btnExit, {472, 400, 75, 33}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->Name;
  EXPECT_EQ(form.Label2->Left + form.Label2->Width, 622);
  EXPECT_EQ(form.StepHints->Left, 424);
  EXPECT_EQ(form.StepHints->Width, 198);
}

TEST_F(Window, TheFormIsTheFixedLightGreenLessonWindow) {
  EXPECT_EQ(form.Caption.Value(), "Vantiso\u2500\u2500Numira");
  EXPECT_EQ(form.ClientRect(), (TBounds{0, 0, 640, 436}));
  EXPECT_EQ(form.Color, 0x80FF80);
  EXPECT_EQ(form.BorderStyle, bsSingle);
  EXPECT_EQ(form.BorderIcons, static_cast<TBorderIcons>(biSystemMenu));
  EXPECT_FALSE(form.btnNext->Visible);
  EXPECT_EQ(form.btnNext->Tag, 0);
  EXPECT_EQ(form.Steps->Caption.Value(), "步驟一");
  EXPECT_EQ(form.StepHints->Caption.Value(), "請把 1 刪除，因為它既不是質數，也不是合成數。");
  EXPECT_EQ(form.shwWarning->Font.Height, -64);
  EXPECT_EQ(static_cast<TWinControl*>(form.shwWarning->Parent), form.paneWarning);
  EXPECT_EQ(form.shwWarning->Owner(), &form);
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
  EXPECT_EQ(form.Left, (Screen->DesktopWidth() - 642) / 2);
  EXPECT_EQ(form.Top, (Screen->DesktopHeight() - 457) / 2);
  form.boxSelect->SetBounds(8, 8, 42, 42);
  form.Left = 5;
  form.Activate();
  EXPECT_EQ(form.ComponentCount(), afterFirst);
  EXPECT_EQ(form.boxSelect->BoundsRect(), (TBounds{0, 0, 1, 1}));
  EXPECT_EQ(form.Left, (Screen->DesktopWidth() - 642) / 2);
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
