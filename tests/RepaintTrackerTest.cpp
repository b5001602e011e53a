#include <gtest/gtest.h>

#include <vector>

#include "Form.h"
#include "Label.h"
#include "Panel.h"
#include "RepaintTracker.h"
#include "Shape.h"

namespace numira {
namespace {

using Area = std::vector<TBounds>;

// What a graphic control covers at a place.
TEST(CoveredArea, WholeRectangleUnlessAHollowShape) {
  TShape frame(nullptr);
  frame.Brush.Style = bsClear;
  frame.Pen.Width = 2;
  TShape filled(nullptr);
  TLabel label(nullptr);
  TShape penless(nullptr);
  penless.Brush.Style = bsClear;
  penless.Pen.Width = 0;
  TShape thick(nullptr);
  thick.Brush.Style = bsClear;
  thick.Pen.Width = 3;
  struct Case {
    const char* what;
    const TControl* control;
    TBounds at;
    Area covered;
  };
  const Case cases[] = {
      // A hollow frame covers only its pen's ring: top, bottom, left, right.
      {"hollow frame",
       &frame,
       {448, 280, 42, 42},
       {{448, 280, 42, 2}, {448, 320, 42, 2}, {448, 282, 2, 38}, {488, 282, 2, 38}}},
      // A filled shape covers its rectangle.
      {"filled shape", &filled, {0, 0, 10, 10}, {{0, 0, 10, 10}}},
      // So does a label.
      {"label", &label, {5, 6, 7, 8}, {{5, 6, 7, 8}}},
      // A hollow shape without a pen shows nothing.
      {"hollow, no pen", &penless, {0, 0, 10, 10}, {}},
      // A ring too thick to leave a hole is the whole rectangle.
      {"all pen", &thick, {0, 0, 6, 40}, {{0, 0, 6, 40}}},
      // A control of no size covers nothing.
      {"empty", &label, {3, 3, 0, 9}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CoveredArea(*c.control, c.at), c.covered) << c.what;
}

struct Tracker : ::testing::Test {
  Tracker() {
    form.ClientWidth = 640;
    form.ClientHeight = 436;
    frame = new TShape(&form);
    frame->Brush.Style = bsClear;
    frame->Pen.Width = 2;
    frame->SetBounds(8, 8, 42, 42);
    frame->Parent = &form;
    label = new TLabel(&form);
    label->AutoSize = false;
    label->SetBounds(100, 10, 50, 20);
    label->Parent = &form;
    tracker.Track(*frame);
    tracker.Track(*label);
  }
  TForm form{nullptr};
  TShape* frame;
  TLabel* label;
  RepaintTracker tracker;
};

// Moving the hover frame repaints its old ring and its new ring, once, however many of Left,
// Top, Width and Height the handler set on the way.
TEST_F(Tracker, FrameMoveRepaintsTheOldAndTheNewRingOnce) {
  EXPECT_TRUE(tracker.Changed(*frame)) << "the first change asks for a flush";
  frame->Left = 48;
  EXPECT_FALSE(tracker.Changed(*frame)) << "a flush is already due";
  frame->Top = 48;
  EXPECT_FALSE(tracker.Changed(*frame));
  const std::vector<RepaintTracker::Repaint> repaints = tracker.Flush();
  ASSERT_EQ(repaints.size(), 1u);
  EXPECT_EQ(repaints[0].parent, &form);
  const Area ring{{8, 8, 42, 2},   {8, 48, 42, 2},  {8, 10, 2, 38},  {48, 10, 2, 38},
                  {48, 48, 42, 2}, {48, 88, 42, 2}, {48, 50, 2, 38}, {88, 50, 2, 38}};
  EXPECT_EQ(repaints[0].area, ring);
  EXPECT_TRUE(tracker.Flush().empty()) << "nothing left after a flush";
  EXPECT_TRUE(tracker.Changed(*frame)) << "a new change asks for a new flush";
}

// The next move starts from where the last flush painted, not from where the control was built.
TEST_F(Tracker, NextMoveStartsFromTheLastPaintedPlace) {
  label->Left = 200;
  tracker.Changed(*label);
  tracker.Flush();
  label->Left = 300;
  tracker.Changed(*label);
  const Area moved{{200, 10, 50, 20}, {300, 10, 50, 20}};
  EXPECT_EQ(tracker.Flush().at(0).area, moved);
}

// Hiding repaints only the place the control leaves.
TEST_F(Tracker, HidingRepaintsOnlyTheOldPlace) {
  label->Visible = false;
  tracker.Changed(*label);
  EXPECT_EQ(tracker.Flush().at(0).area, (Area{{100, 10, 50, 20}}));
}

// A removed control repaints where it was painted, and a change noted before is dropped.
TEST_F(Tracker, RemovalRepaintsThePaintedPlaceAndForgetsTheControl) {
  tracker.Changed(*label);
  label->Left = 300;
  EXPECT_EQ(tracker.Removed(*label), (Area{{100, 10, 50, 20}}));
  EXPECT_FALSE(tracker.Tracks(*label));
  EXPECT_TRUE(tracker.Flush().empty());
}

}  // namespace
}  // namespace numira
