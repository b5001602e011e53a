// What Next tells the presentation. A presentation gathers what it hears during a handler and
// redraws once the handler has returned, so what matters is that every change is heard and what
// the window holds afterwards, not the order of the assignments that got it there.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ActivatedLesson.h"
#include "ControlObserver.h"
#include "SieveModel.h"
#include "ufNumira.h"

namespace numira {
namespace {

using testing::TaughtStepAt;

// Names each control that the presentation is told to redo, with what changed.
struct Recorder : ControlObserver {
  void ControlChanged(TControl& c, Change what) override { heard.insert(c.Name + " " + Word(what)); }
  void ControlInserted(TControl& c) override { heard.insert(c.Name + " joined"); }
  void ControlRemoved(TControl& c) override { heard.insert("cell " + std::to_string(c.Tag) + " left"); }
  void CloseRequested() override {}

  static std::string Word(Change what) {
    switch (what) {
      case Change::Bounds:
        return "moved";
      case Change::Visibility:
        return "shown or hidden";
      case Change::Text:
        return "rewritten";
      case Change::Order:
        return "restacked";
      default:
        return "restyled";
    }
  }

  std::set<std::string> heard;
};

struct NextHeard : ::testing::Test, testing::ActivatedLesson {
  NextHeard() { form.SetObserver(&recorder); }
  ~NextHeard() override { form.SetObserver(nullptr); }

  Recorder recorder;
};

// A pass: the marked cell leaves, Next hides, and the title and hint read the next step's words.
TEST_F(NextHeard, APassTellsOfTheCellsNextAndBothTexts) {
  Cell(1)->Click();
  recorder.heard.clear();
  form.btnNext->Click();
  for (const char* change :
       {"cell 1 left", "btnNext shown or hidden", "Steps rewritten", "StepHints rewritten"})
    EXPECT_TRUE(recorder.heard.contains(change)) << change;
  EXPECT_EQ(Cell(1), nullptr);
  EXPECT_FALSE(form.btnNext->Visible);
  EXPECT_EQ(form.Steps->Caption.Value(), TaughtStepAt(2)->title);
  EXPECT_EQ(form.StepHints->Caption.Value(), TaughtStepAt(2)->hint);
  EXPECT_FALSE(form.paneWarning->Visible);
}

// A failure: the message shows over the whole window, in front of the cells and buttons, with the
// label filling the overlay.
TEST_F(NextHeard, AFailureTellsOfTheOverlayAndItsMessage) {
  Cell(2)->Click();
  recorder.heard.clear();
  form.btnNext->Click();
  for (const char* change : {"shwWarning rewritten", "paneWarning shown or hidden", "paneWarning moved",
                             "shwWarning moved", "paneWarning restacked"})
    EXPECT_TRUE(recorder.heard.contains(change)) << change;
  EXPECT_EQ(form.shwWarning->Caption.Value(), TaughtStepAt(0)->error);
  EXPECT_TRUE(form.paneWarning->Visible);
  const TBounds overlay = form.paneWarning->BoundsRect();
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl& c = *form.Controls(i);
    if (!c.IsWindowed() || &c == form.paneWarning) continue;
    EXPECT_EQ(overlay.Intersection(c.BoundsRect()), c.BoundsRect()) << c.Name << " shows beside the overlay";
  }
  EXPECT_EQ(form.Controls(form.ControlCount() - 1), form.paneWarning) << "the overlay is in front";
  EXPECT_EQ(form.shwWarning->BoundsRect(), form.paneWarning->ClientRect()) << "the message fills the overlay";
  EXPECT_EQ(form.btnNext->Tag, 0) << "a failure moves no step on";
}

}  // namespace
}  // namespace numira
