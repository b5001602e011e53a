/*
 * Checks the rules of the lesson: which cells each step wants marked, what a press of Next does
 * with right or wrong marks, and how the lesson ends. The steps build on each other, because a
 * pass removes the marked cells and moves the key in Next's Tag on. Tests of a later step
 * therefore first play all earlier ones on the form. The parameterised tests try the same checks
 * at every step, and the plain tests follow the whole lesson, a failed check and keys without a
 * step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "LessonFixture.h"

namespace numira {
namespace {

using testing::LessonForm;
using testing::RequiredMarks;
using testing::TaughtStepAt;

// The steps in the order they are played. Key 0 is the step that removes 1; the others are the
// primes whose multiples go.
constexpr int kKeys[] = {0, 2, 3, 5, 7};

// Passes every step before `key`, the right way.
void PlayUpTo(LessonForm& form, int key) {
  // The marks are worked out anew in each round, since they depend on what the last pass left on
  // the board. A key that is not in the list, such as the finished key, plays all five steps.
  for (int k : kKeys) {
    if (k == key) return;
    form.Mark(RequiredMarks(k, form.Numbers()));
    // A failed ASSERT leaves only this function. When it is called from SetUp, the test body is
    // then skipped, but a test that calls it directly runs on.
    ASSERT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Passed) << "key " << k;
  }
}

std::set<int> Range(int from, int to, int step) {
  std::set<int> out;
  for (int n = from; n <= to; n += step) out.insert(n);
  return out;
}

struct StepCase {
  int key;
  std::set<int> required;  // written out by hand, as a teacher would
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase.
void PrintTo(const StepCase& c, std::ostream* os) { *os << "key " << c.key; }

// Each list leaves out what earlier steps took. 6 went with the 2s, so the 3s start at 9; 15 went
// with the 3s, so the 5s start at 25; and for 7 only 49, 77 and 91 remain. No step for 11 is
// needed, because 11 * 11 = 121 is past the board.
const StepCase kSteps[] = {
    {0, {1}},
    {2, Range(4, 100, 2)},
    {3, {9, 15, 21, 27, 33, 39, 45, 51, 57, 63, 69, 75, 81, 87, 93, 99}},
    {5, {25, 35, 55, 65, 85, 95}},
    {7, {49, 77, 91}},
};

class EachStep : public ::testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override { PlayUpTo(form, GetParam().key); }
  bool Check() { return lesson::CheckStep(GetParam().key, form); }
  LessonForm form;
};

// Each earlier pass removed exactly what its step asked for, and nothing else.
TEST_P(EachStep, TheBoardHoldsWhatNoEarlierStepRemoved) {
  std::set<int> left = Range(1, 100, 1);
  for (const StepCase& earlier : kSteps) {
    if (earlier.key == GetParam().key) break;
    for (int n : earlier.required) left.erase(n);
  }
  EXPECT_EQ(form.Numbers(), left);
}

TEST_P(EachStep, PassesWithExactlyTheRequiredMarks) {
  form.Mark(GetParam().required);
  EXPECT_TRUE(Check());
}

// One wrong cell fails the step, whichever way it is wrong.
TEST_P(EachStep, FailsWithOneRequiredMarkMissing) {
  for (int missing : GetParam().required) {
    std::set<int> marks = GetParam().required;
    marks.erase(missing);
    // Mark only adds marks and never clears any, so each missing number needs a form of its own.
    LessonForm fresh;
    PlayUpTo(fresh, GetParam().key);
    fresh.Mark(marks);
    EXPECT_FALSE(lesson::CheckStep(GetParam().key, fresh)) << "missing " << missing;
  }
}

TEST_P(EachStep, FailsWithOneExtraMark) {
  form.Mark(GetParam().required);
  form.Mark({97});  // a prime, on the board at every step
  EXPECT_FALSE(Check());
}

using EachPrimeStep = EachStep;

TEST_P(EachPrimeStep, FailsWhenThePrimeItselfIsMarked) {
  form.Mark(RequiredMarks(GetParam().key, form.Numbers()));
  // The step's own prime is still on the board, as a step removes only its larger multiples; Mark
  // would otherwise have no cell to colour.
  form.Mark({GetParam().key});
  EXPECT_FALSE(Check());
}

TEST_P(EachStep, FailsWithNothingMarked) { EXPECT_FALSE(Check()); }

INSTANTIATE_TEST_SUITE_P(Sieve, EachStep, ::testing::ValuesIn(kSteps),
                         [](const auto& test) { return "key" + std::to_string(test.param.key); });

// Key 0 is left out because there is no cell 0 to mark. The required sets stay empty, as the test
// takes its marks from RequiredMarks.
INSTANTIATE_TEST_SUITE_P(Sieve, EachPrimeStep,
                         ::testing::Values(StepCase{2, {}}, StepCase{3, {}}, StepCase{5, {}},
                                           StepCase{7, {}}),
                         [](const auto& test) { return "key" + std::to_string(test.param.key); });

TEST(Lesson, PlaysFromStepOneToTheEndLeavingTheTwentyFivePrimes) {
  LessonForm form;
  PlayUpTo(form, lesson::kFinishedKey);
  EXPECT_EQ(form.next->Tag, testing::kFinishedKey);
  EXPECT_EQ(form.Numbers(), (std::set<int>{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                           43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}));
  EXPECT_EQ(form.title->Caption.Value(), testing::kFinishedTitle);
  EXPECT_EQ(form.hint->Caption.Value(), testing::kFinishedHint);
  EXPECT_FALSE(form.next->Visible);
  // Clicks change nothing any more, and Next has nothing left to check, so no warning can follow.
  for (int n : form.Numbers()) {
    form.Cell(n)->Click();
    EXPECT_EQ(form.Cell(n)->Font.Color, clBlue) << n;
  }
  EXPECT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Ignored);
  EXPECT_EQ(form.Numbers().size(), 25u);
}

// Each pass takes exactly the marked cells off the board and moves the lesson on.
TEST(Lesson, EachPassRemovesTheMarkedCellsMovesKeyTitleAndHintOnAndHidesNext) {
  LessonForm form;
  EXPECT_EQ(form.next->Tag, 0);
  for (const testing::TaughtStep& step : testing::kTaughtSteps) {
    // Both sets have to be taken before the press, which removes the marked cells.
    const std::set<int> marked = RequiredMarks(step.key, form.Numbers());
    std::set<int> left = form.Numbers();
    for (int n : marked) left.erase(n);
    form.Mark(marked);
    // The fixture starts with Next hidden and Mark does not show it, so without this line the
    // check that a pass hides it would prove nothing.
    form.next->Visible = true;
    ASSERT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Passed) << step.key;
    EXPECT_EQ(form.Numbers(), left) << step.key;
    EXPECT_EQ(form.next->Tag, step.nextKey);
    // Null after the last step, whose next key belongs to no step; the finished texts are expected
    // then.
    const testing::TaughtStep* following = TaughtStepAt(step.nextKey);
    EXPECT_EQ(form.title->Caption.Value(), following != nullptr ? following->title : testing::kFinishedTitle);
    EXPECT_EQ(form.hint->Caption.Value(), following != nullptr ? following->hint : testing::kFinishedHint);
    EXPECT_FALSE(form.next->Visible);
  }
}

TEST(Lesson, AFailedCheckChangesNothingAndFailsAgainTheSameWay) {
  LessonForm form;
  PlayUpTo(form, 2);
  // 4 and 6 are right, but 2 is the prime itself and the other even numbers are missing.
  form.Mark({4, 6, 2});
  form.next->Visible = true;
  const std::set<int> before = form.Numbers();
  // The second press shows that the first failure left the board, the key and the marks as they
  // were.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Failed);
    EXPECT_EQ(form.Numbers(), before);
    EXPECT_EQ(form.next->Tag, 2);
    EXPECT_TRUE(form.next->Visible);
    EXPECT_EQ(form.Cell(4)->Font.Color, clAqua);
  }
}

TEST(Lesson, NextDoesNothingForKeysNoStepHas) {
  for (int key : {lesson::kFinishedKey, 1, 4, -1, 11, 1000}) {
    LessonForm form;
    form.next->Tag = key;
    // Cells are marked so that a press which wrongly removed them would bring the count below 100.
    form.Mark({1, 4, 9});
    EXPECT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Ignored) << key;
    EXPECT_EQ(form.Numbers().size(), 100u);
    EXPECT_EQ(form.next->Tag, key);
  }
}

TEST(StepTexts, ErrorMessagesAreTheLessonsOwnWords) {
  for (const testing::TaughtStep& step : testing::kTaughtSteps) {
    EXPECT_EQ(lesson::ErrorMessage(step.key), step.error) << step.key;
  }
  EXPECT_EQ(lesson::ErrorMessage(testing::kFinishedKey), "");
  EXPECT_EQ(lesson::FindStep(0)->title, TaughtStepAt(0)->title);
  EXPECT_EQ(lesson::FindStep(0)->hint, TaughtStepAt(0)->hint);
}

}  // namespace
}  // namespace numira
