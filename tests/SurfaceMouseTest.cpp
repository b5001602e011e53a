/*
 * Checks how points and presses on a painted surface become hits, clicks and moves for the
 * controls on it. The `Surface` fixture builds one form with overlapping children, and its
 * handlers append to `heard`, so most tests drive the mouse and then compare that log with the
 * expected names. `TargetAt` and `SurfaceAt` are checked alone first, then `SurfaceMouse` for
 * gestures on one surface, then `FormMouse`, which passes presses on to several `SurfaceMouse`
 * objects and tracks which one holds the mouse. Table-driven tests that press buttons clear the
 * log and build new mouse objects for each case, so no held press leaks into the next.
 */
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
  // The order of the `Child` calls matters, since a later child lies above an earlier one. The
  // label covers x 10 to 59 and the shape 40 to 89, so they share 40 to 59, where the shape must
  // win. The frame extents make the outer size larger than the 200 by 100 client area, which the
  // release-in-the-frame cases depend on.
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
  // Every child gets the same two handlers as the form, so a wrongly chosen target shows up in
  // `heard` under its own name instead of going unnoticed.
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
  // The downcast holds because these handlers are bound only to the form and its child controls,
  // which are all `TControl`s.
  void Clicked(TObject* sender) { heard.push_back(static_cast<TControl*>(sender)->Name); }
  // Logs the coordinates as the handler receives them, for example "label 5,6", so a test sees
  // both who was told and in whose coordinates.
  void Moved(TObject* sender, TShiftState, int x, int y) {
    heard.push_back(static_cast<TControl*>(sender)->Name + " " + std::to_string(x) + "," + std::to_string(y));
  }

  // Declared before `mouse`, which is initialized with a reference to it; members are built in
  // declaration order and destroyed in reverse, so the form outlives the mouse.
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
  // Bounds are half open: the shape starts at 40 and is 50 wide, so x 89 is its last column and 90
  // already belongs to the form. At (85, 25) the hidden label lies over the shape, yet the shape
  // is hit.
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

// Surfaces painted as regions of their parent: which one a point of the form is on, and where.
TEST_F(Surface, APointFindsTheInnermostShownSurfaceTopmostFirst) {
  // The parent is set last, and siblings stack in the order of these calls, so "over" lies above
  // `panel` where they share pixels.
  auto inPanel = [](TWinControl* parent, const char* name, TBounds b) {
    auto* p = new TPanel(parent);
    p->Name = name;
    p->SetBounds(b.left, b.top, b.width, b.height);
    p->Parent = parent;
    return p;
  };
  // `panel` is at (100, 50, 50, 30) in the form.
  inPanel(panel, "inner", {10, 5, 20, 10});
  // Covers the panel's own (0, 20) to (9, 29), so the form point (102, 72) falls on it at panel
  // point (2, 22); the panel must still be the answer.
  auto* inside = new TLabel(panel);
  inside->SetBounds(0, 20, 10, 10);
  inside->Parent = panel;
  inPanel(&form, "over", {140, 70, 30, 20});
  inPanel(&form, "hiddenPanel", {0, 0, 60, 60})->Visible = false;
  // "inButton" fills the whole button, so a search that passed over the button but still looked at
  // its children would report "inButton" instead of the form.
  TPanel* button = inPanel(&form, "button", {160, 0, 40, 30});
  inPanel(button, "inButton", {0, 0, 40, 30});
  struct Case {
    const char* rule;
    TPoint at;
    const char* surface;
    TPoint local;
  };
  // Each level subtracts its own origin: (115, 60) less the panel's (100, 50) is (15, 10), and
  // less the inner panel's (10, 5) is (5, 5). At (130, 60) the panel point is (30, 10), one past
  // the inner panel's last column, 29, so the panel keeps it. The point (145, 75) is inside both
  // `panel` and "over", and the later one wins.
  const Case cases[] = {
      {"a panel, in its own coordinates", {101, 51}, "panel", {1, 1}},
      {"a panel inside a panel", {115, 60}, "inner", {5, 5}},
      {"the inner panel's right edge is its parent's", {130, 60}, "panel", {30, 10}},
      {"where two overlap, the later (upper) one", {145, 75}, "over", {5, 5}},
      {"a hidden panel is not there", {15, 15}, "form", {15, 15}},
      {"a label is no surface: its panel's", {102, 72}, "panel", {2, 22}},
      {"a control the toolkit finds itself is passed over, with what is in it", {170, 10}, "form", {170, 10}},
      {"the form", {5, 95}, "form", {5, 95}},
  };
  // Compares addresses, so exactly one control is passed over, whatever its name or type.
  const auto foundByToolkit = [button](const TWinControl& c) { return &c == button; };
  for (const Case& c : cases) {
    const SurfacePoint under = SurfaceAt(form, c.at, foundByToolkit);
    EXPECT_EQ(under.surface->Name, c.surface) << c.rule;
    EXPECT_EQ(under.at, c.local) << c.rule;
  }
}

// What one gesture of the mouse clicks, step by step.
struct Step {
  // `DoublePress` steps carry a button and a point only to fill the struct; the call they lead to
  // takes no arguments.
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
  // A click needs the release to hit the same target as the press, not to be near it: (5, 5) to
  // (6, 90) still clicks the form. The surface ends at the client area, so a release at x 203
  // misses it, although the 4 pixel frame beyond width 200 would contain that point.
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
    // A new object for each case, since some gestures end with state left from an unmatched press
    // or release.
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

// Presses as a toolkit reports them over two surfaces, the form's and the panel's: each with the
// toolkit's count of quick presses in a row. A release goes to the surface holding the mouse,
// in its coordinates, wherever the pointer is.
TEST_F(Surface, TheFormsMouseSaysWhichPressIsSecondAndWhoHearsTheRelease) {
  // `count` is the running number of quick presses, wherever they landed; releases pass 0 and
  // leave `on` empty, as neither is used for them.
  struct Event {
    enum { Press, Release } kind;
    const char* on;  // the surface pressed; a release goes to the holder
    TMouseButton button;
    int x, y, count;
    const char* holder;  // after the event
  };
  struct Case {
    const char* rule;
    std::vector<Event> events;
    std::vector<std::string> clicks;
  };
  // A count of 2 alone does not make a second press: the previous press must have been on the same
  // control with no other button between. Counts 1, 2, 3, 4 on the label therefore click at 1 and
  // 3 only. In the second case, (105, 55) is where the panel lies, but the release is judged in
  // the form's coordinates, hits the form rather than the label, and clicks nothing.
  const Case cases[] = {
      {"a click holds the mouse from press to release",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"}, {Event::Release, "", mbLeft, 15, 15, 0, nullptr}},
       {"label"}},
      {"the release off the surface pressed still reaches it, and clicks nothing",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"}, {Event::Release, "", mbLeft, 105, 55, 0, nullptr}},
       {}},
      {"a double click clicks once",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 15, 15, 2, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr}},
       {"label"}},
      {"quick presses on two controls are two clicks",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 45, 15, 2, "form"},
        {Event::Release, "", mbLeft, 45, 15, 0, nullptr}},
       {"label", "shape"}},
      {"a third quick press clicks again, a fourth does not",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 15, 15, 2, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 15, 15, 3, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 15, 15, 4, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr}},
       {"label", "label"}},
      {"a right press between two left ones parts them",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "form", mbRight, 15, 15, 1, "form"},
        {Event::Release, "", mbRight, 15, 15, 0, nullptr},
        {Event::Press, "form", mbLeft, 15, 15, 2, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr}},
       {"label", "label"}},
      {"a quick press on another surface is a first press there",
       {{Event::Press, "form", mbLeft, 15, 15, 1, "form"},
        {Event::Release, "", mbLeft, 15, 15, 0, nullptr},
        {Event::Press, "panel", mbLeft, 5, 5, 2, "panel"},
        {Event::Release, "", mbLeft, 5, 5, 0, nullptr}},
       {"label", "panel"}},
      {"a release with nothing held goes nowhere", {{Event::Release, "", mbLeft, 15, 15, 0, nullptr}}, {}},
  };
  for (const Case& c : cases) {
    heard.clear();
    // Both surfaces are declared before `mice`, so they outlive the object that points to the
    // holder.
    SurfaceMouse formSurface{form};
    SurfaceMouse panelSurface{*panel};
    FormMouse mice;
    for (const Event& e : c.events) {
      if (e.kind == Event::Press) {
        // Wrapped in `std::string` to compare the text; a bare `==` would compare two pointers.
        mice.Press(std::string(e.on) == "form" ? formSurface : panelSurface, e.button, e.x, e.y, e.count);
      } else {
        mice.Release(e.button, e.x, e.y);
      }
      const SurfaceMouse* holder = mice.Holder();
      // Both sides turn null into "nothing", so no string comparison is made with a null pointer.
      EXPECT_EQ(holder != nullptr ? holder->Surface().Name : "nothing", e.holder ? e.holder : "nothing")
          << c.rule;
    }
    EXPECT_EQ(heard, c.clicks) << c.rule;
  }
}

TEST_F(Surface, TheFormsMouseForgetsWhatWent) {
  SurfaceMouse panelSurface{*panel};
  FormMouse mice;
  mice.Press(mouse, mbLeft, 15, 15, 1);
  mice.Release(mbLeft, 15, 15);
  mice.Press(panelSurface, mbLeft, 5, 5, 1);
  // Forgotten while its press is still held, with no release to clear the holder.
  mice.Forget(*panel);
  EXPECT_EQ(mice.Holder(), nullptr) << "a surface that went holds nothing";
  mice.Press(mouse, mbLeft, 15, 15, 1);
  mice.Release(mbLeft, 15, 15);
  // The label still exists here, so the next press meets the very same address. Had the mouse kept
  // it, a count of 2 would make that press a second one, and `heard` would stay empty.
  mice.Forget(*label);
  heard.clear();
  // A new control may take the address of one gone: its first press is no second one.
  mice.Press(mouse, mbLeft, 15, 15, 2);
  mice.Release(mbLeft, 15, 15);
  EXPECT_EQ(heard, (std::vector<std::string>{"label"}));
}

// A handler may free the pressed control before the release; the release must not touch it
// (a sanitized build reports any use).
TEST_F(Surface, AChildThatLeftBetweenPressAndReleaseIsNotClicked) {
  mouse.Press(mbLeft, 15, 15);
  delete label;
  // With the label gone, (15, 15) hits the plain form, which was not the control pressed, so the
  // form must not be clicked either.
  mouse.Release(mbLeft, 15, 15);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Surface, AMoveReachesTheChildUnderThePointInItsOwnCoordinates) {
  // The label's origin is (10, 10), so (15, 16) arrives as (5, 6); the next point, (45, 12), is in
  // the overlap and goes to the shape, whose origin (40, 10) makes it (5, 2).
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
  // Derives from `TObject` because the handler is bound through a `TObject` method pointer, and
  // counts through a pointer because a local struct cannot use the test's local variables.
  struct Counter : TObject {
    int* n;
    void Clicked(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  panel->OnClick = TNotifyEvent(&counter, &Counter::Clicked);
  SurfaceMouse mouse{*panel};
  // The panel is 60 by 40, so this press and the release at (59, 0) are opposite corner pixels,
  // both still inside; together they make the one click counted.
  mouse.Press(mbLeft, 0, 39);  // on the bevel
  mouse.Release(mbLeft, 59, 0);
  mouse.Press(mbLeft, 5, 5);
  mouse.Release(mbLeft, 60, 5);  // just past the right edge
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace numira
