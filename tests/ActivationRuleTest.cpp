/*
 * Replays short histories of a window being shown, framed and focused against ActivationRule, and
 * checks after each event whether the form must activate. The test feeds a story's facts in order
 * to one rule and compares every answer, so a row covers both what activates and what stays quiet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivationRule.h"

namespace numira {
namespace {

// One fact the presentation reports, and whether the form must activate on it.
struct Fact {
  // ShownFramed and ShownUnframed differ only in the flag passed to Shown. The test reads from for
  // Focus alone; rows of the other kinds fill it with {}.
  enum Kind { ShownFramed, ShownUnframed, Framed, Focus } kind;
  FocusFrom from = FocusFrom::Nothing;
  bool activates = false;
};

// The order of the facts matters, as one answer depends on those before it: after an unframed
// show, Framed activates, but not once a focus has already done so.
struct Story {
  const char* rule;
  std::vector<Fact> facts;
};

constexpr auto kOurs = FocusFrom::AnotherWindowOfOurs;
constexpr auto kElsewhere = FocusFrom::AnotherProgram;
constexpr auto kNothing = FocusFrom::Nothing;

TEST(ActivationRule, ActivatesOnFirstShowOnceAndAgainOnlyFromAnotherWindowOfTheProgram) {
  const Story stories[] = {
      {"a desktop that frames at once: activation on the show itself", {{Fact::ShownFramed, {}, true}}},
      {"no window manager, no focus ever: the frame alone activates",
       {{Fact::ShownUnframed, {}, false}, {Fact::Framed, {}, true}}},
      {"a window manager that frames, then focuses: one activation, not two",
       {{Fact::ShownUnframed, {}, false}, {Fact::Framed, {}, true}, {Fact::Focus, kNothing, false}}},
      {"focus before the frame is reported: the focus activates, the frame does not again",
       {{Fact::ShownUnframed, {}, false}, {Fact::Focus, kNothing, true}, {Fact::Framed, {}, false}}},
      {"a frame reported twice activates once", {{Fact::ShownFramed, {}, true}, {Fact::Framed, {}, false}}},
      {"back from another program: no activation",
       {{Fact::ShownFramed, {}, true}, {Fact::Focus, kNothing, false}, {Fact::Focus, kElsewhere, false}}},
      {"back from another window of the program: activation each time",
       {{Fact::ShownFramed, {}, true},
        {Fact::Focus, kOurs, true},
        {Fact::Focus, kElsewhere, false},
        {Fact::Focus, kOurs, true}}},
      {"the first focus from another window of ours still activates only once",
       {{Fact::ShownUnframed, {}, false}, {Fact::Focus, kOurs, true}, {Fact::Framed, {}, false}}},
      {"nothing before the window is shown",
       {{Fact::Framed, {}, false}, {Fact::Focus, kOurs, false}, {Fact::ShownFramed, {}, true}}},
  };
  for (const Story& story : stories) {
    // A fresh rule for each story, since it remembers whether the first activation is spent.
    ActivationRule rule;
    for (std::size_t i = 0; i < story.facts.size(); ++i) {
      const Fact& fact = story.facts[i];
      bool activates = false;
      switch (fact.kind) {
        case Fact::ShownFramed:
          activates = rule.Shown(true);
          break;
        case Fact::ShownUnframed:
          activates = rule.Shown(false);
          break;
        case Fact::Framed:
          activates = rule.FrameKnown();
          break;
        case Fact::Focus:
          activates = rule.FocusArrived(fact.from);
          break;
      }
      // An EXPECT lets the rest of the story run after a mismatch; the index, counted from 0,
      // tells which fact failed.
      EXPECT_EQ(activates, fact.activates) << story.rule << ", fact " << i;
    }
  }
}

}  // namespace
}  // namespace numira
