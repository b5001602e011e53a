#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Form.h"
#include "Label.h"
#include "Panel.h"
#include "Shape.h"
#include "SurfaceMouse.h"

namespace numira {
namespace {

// A form's surface: a label, a shape overlapping it from above, a hidden label on top of both,
// and a panel, which has a surface of its own.
// TObject first, so that a handler bound through a TObject method pointer needs no adjustment.
struct Surface : TObject, ::testing::Test {
  Surface() {
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    form.SetFrameExtents(4, 30, 4, 4);
    label = Child<TLabel>("label", {10, 10, 50, 20});
    shape = Child<TShape>("shape", {40, 10, 50, 20});
    hidden = Child<TLabel>("hidden", {10, 10, 80, 20});
    hidden->Visible = false;
    panel = Child<TPanel>("panel", {100, 50, 50, 30});
    form.Name = "form";
    form.OnClick = TNotifyEvent(this, &Surface::Clicked);
    form.OnMouseMove = TMouseMoveEvent(this, &Surface::Moved);
  }
  template <typename T>
  T* Child(const char* name, TBounds bounds) {
    auto* c = new T(&form);
    c->Name = name;
    c->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    c->OnClick = TNotifyEvent(this, &Surface::Clicked);
    c->OnMouseMove = TMouseMoveEvent(this, &Surface::Moved);
    c->Parent = &form;
    return c;
  }
  void Clicked(TObject* sender) { heard.push_back(static_cast<TControl*>(sender)->Name); }
  void Moved(TObject* sender, TShiftState, int x, int y) {
    heard.push_back(static_cast<TControl*>(sender)->Name + " " + std::to_string(x) + "," + std::to_string(y));
  }

  TForm form{nullptr};
  TLabel* label;
  TShape* shape;
  TLabel* hidden;
  TPanel* panel;
  SurfaceMouse mouse{form};
  std::vector<std::string> heard;
};

TEST_F(Surface, APointHitsTheTopmostVisibleGraphicChildElseTheSurface) {
  struct Case {
    const char* rule;
    int x, y;
    const char* hit;
  };
  const Case cases[] = {
      {"inside the label only", 15, 15, "label"},
      {"where the shape overlaps the label, the later (upper) one", 45, 15, "shape"},
      {"a hidden child is not there", 85, 25, "shape"},
      {"the right and bottom edges are outside", 90, 15, "form"},
      {"the last pixel inside", 89, 29, "shape"},
      {"a windowed child is not a graphic child", 110, 60, "form"},
      {"plain surface", 5, 5, "form"},
  };
  for (const Case& c : cases) EXPECT_EQ(mouse.TargetAt(c.x, c.y).Name, c.hit) << c.rule;
}

// What one gesture of the mouse clicks, step by step.
struct Step {
  enum { Press, Release, DoublePress } kind;
  TMouseButton button;
  int x, y;
};

TEST_F(Surface, AClickIsALeftPressAndReleaseOnTheSameControl) {
  struct Case {
    const char* rule;
    std::vector<Step> gesture;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"press and release on the label",
       {{Step::Press, mbLeft, 15, 15}, {Step::Release, mbLeft, 20, 20}},
       {"label"}},
      {"press on the plain surface clicks the surface",
       {{Step::Press, mbLeft, 5, 5}, {Step::Release, mbLeft, 6, 90}},
       {"form"}},
      {"press on one control and release on another",
       {{Step::Press, mbLeft, 15, 15}, {Step::Release, mbLeft, 45, 15}},
       {}},
      {"release off the label onto the surface",
       {{Step::Press, mbLeft, 15, 15}, {Step::Release, mbLeft, 5, 5}},
       {}},
      {"press on the surface, release outside it (in the frame)",
       {{Step::Press, mbLeft, 5, 5}, {Step::Release, mbLeft, 5, -10}},
       {}},
      {"release past the client's right edge though inside the outer width",
       {{Step::Press, mbLeft, 195, 5}, {Step::Release, mbLeft, 203, 5}},
       {}},
      {"the right button clicks nothing",
       {{Step::Press, mbRight, 15, 15}, {Step::Release, mbRight, 15, 15}},
       {}},
      {"a right press meanwhile cancels the left one",
       {{Step::Press, mbLeft, 15, 15}, {Step::Press, mbRight, 15, 15}, {Step::Release, mbLeft, 15, 15}},
       {}},
      {"a release without a press", {{Step::Release, mbLeft, 15, 15}}, {}},
      {"a double click clicks once: the second press is none",
       {{Step::Press, mbLeft, 15, 15},
        {Step::Release, mbLeft, 15, 15},
        {Step::DoublePress, mbLeft, 15, 15},
        {Step::Release, mbLeft, 15, 15}},
       {"label"}},
      {"the second press of a double click cancels a press still held",
       {{Step::Press, mbLeft, 15, 15}, {Step::DoublePress, mbLeft, 15, 15}, {Step::Release, mbLeft, 15, 15}},
       {}},
      {"one release clicks once",
       {{Step::Press, mbLeft, 15, 15}, {Step::Release, mbLeft, 15, 15}, {Step::Release, mbLeft, 15, 15}},
       {"label"}},
  };
  for (const Case& c : cases) {
    heard.clear();
    SurfaceMouse gesture{form};
    for (const Step& s : c.gesture) {
      switch (s.kind) {
        case Step::Press:
          gesture.Press(s.button, s.x, s.y);
          break;
        case Step::Release:
          gesture.Release(s.button, s.x, s.y);
          break;
        case Step::DoublePress:
          gesture.DoublePress();
          break;
      }
    }
    EXPECT_EQ(heard, c.clicks) << c.rule;
  }
}

// A handler may free the pressed control before the release; the release must not touch it
// (a sanitized build reports any use).
TEST_F(Surface, AChildThatLeftBetweenPressAndReleaseIsNotClicked) {
  mouse.Press(mbLeft, 15, 15);
  delete label;
  mouse.Release(mbLeft, 15, 15);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Surface, AMoveReachesTheChildUnderThePointInItsOwnCoordinates) {
  mouse.Move({}, 15, 16);
  mouse.Move({}, 45, 12);
  mouse.Move({}, 5, 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"label 5,6", "shape 5,2", "form 5,7"}));
}

TEST(PanelSurface, APanelsSurfaceIsItsWholeBoundsBevelIncluded) {
  TForm form{nullptr};
  auto* panel = new TPanel(&form);
  panel->SetBounds(10, 10, 60, 40);
  panel->Parent = &form;
  int clicks = 0;
  struct Counter : TObject {
    int* n;
    void Clicked(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  panel->OnClick = TNotifyEvent(&counter, &Counter::Clicked);
  SurfaceMouse mouse{*panel};
  mouse.Press(mbLeft, 0, 39);  // on the bevel
  mouse.Release(mbLeft, 59, 0);
  mouse.Press(mbLeft, 5, 5);
  mouse.Release(mbLeft, 60, 5);  // just past the right edge
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace numira
