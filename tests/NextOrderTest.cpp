// The order in which Next changes the window, as the presentation hears it: a presentation that
// redraws as it hears would show a half-made state if the order were wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivatedLesson.h"
#include "ControlObserver.h"
#include "SieveModel.h"
#include "ufNumira.h"

namespace numira {
namespace {

using testing::TaughtStepAt;

// Writes down each change to the controls Next touches, in words, with the step key at that moment.
struct Recorder : ControlObserver {
  explicit Recorder(const TForm1& form) : form_(form) {}

  void ControlChanged(TControl& c, Change what) override {
    std::string name = c.Name;
    if (&c == form_.btnNext && what == Change::Visibility) {
      Write(std::string("Next ") + (c.Visible ? "shown" : "hidden"));
    } else if ((&c == form_.Steps || &c == form_.StepHints || &c == form_.shwWarning) &&
               what == Change::Text) {
      Write(name + " reads " + c.Caption.Value());
    } else if (&c == form_.paneWarning && what == Change::Visibility) {
      Write(std::string("paneWarning ") + (c.Visible ? "shown" : "hidden"));
    } else if ((&c == form_.paneWarning || &c == form_.shwWarning) && what == Change::Bounds) {
      Write(name + " moved");
    } else if (&c == form_.paneWarning && what == Change::Order) {
      Write("paneWarning to the front");
    }
  }
  void ControlInserted(TControl&) override {}
  void ControlRemoved(TControl& c) override { Write("cell " + std::to_string(c.Tag) + " removed"); }
  void CloseRequested() override {}

  // One line per change; a change heard several times in a row is written once.
  void Write(const std::string& what) {
    const std::string line = what + " (key " + std::to_string(form_.btnNext->Tag) + ")";
    if (heard.empty() || heard.back() != line) heard.push_back(line);
  }

  const TForm1& form_;
  std::vector<std::string> heard;
};

struct NextOrder : ::testing::Test, testing::ActivatedLesson {
  NextOrder() { form.SetObserver(&recorder); }
  ~NextOrder() override { form.SetObserver(nullptr); }

  Recorder recorder{form};
};

// The marked cells go first, while the key is still the old one; then the key moves, Next hides,
// and the hint changes before the title.
TEST_F(NextOrder, APassRemovesTheCellsThenMovesTheKeyHidesNextAndRewritesHintThenTitle) {
  Cell(1)->Click();
  recorder.heard.clear();
  form.btnNext->Click();
  const std::string hint(TaughtStepAt(2)->hint);
  const std::string title(TaughtStepAt(2)->title);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"cell 1 removed (key 0)", "Next hidden (key 2)",
                                                      "StepHints reads " + hint + " (key 2)",
                                                      "Steps reads " + title + " (key 2)"}));
}

// The message is in place before the overlay shows; the overlay fills the window before its label
// fills the overlay, and comes to the front last.
TEST_F(NextOrder, AFailWritesTheMessageShowsStretchesPanelThenLabelAndBringsItToTheFront) {
  Cell(2)->Click();
  recorder.heard.clear();
  form.btnNext->Click();
  const std::string message(TaughtStepAt(0)->error);
  EXPECT_EQ(recorder.heard,
            (std::vector<std::string>{"shwWarning reads " + message + " (key 0)", "paneWarning shown (key 0)",
                                      "paneWarning moved (key 0)", "shwWarning moved (key 0)",
                                      "paneWarning to the front (key 0)"}));
}

}  // namespace
}  // namespace numira
