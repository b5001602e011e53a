#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "LessonFixture.h"

namespace numira {
namespace {

using testing::LessonForm;
using testing::RequiredMarks;

constexpr int kKeys[] = {0, 2, 3, 5, 7};

// Passes every step before `key`, the right way.
void PlayUpTo(LessonForm& form, int key) {
  for (int k : kKeys) {
    if (k == key) return;
    form.Mark(RequiredMarks(k, form.Numbers()));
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

void PrintTo(const StepCase& c, std::ostream* os) { *os << "key " << c.key; }

class EachStep : public ::testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override { PlayUpTo(form, GetParam().key); }
  bool Check() { return lesson::CheckStep(GetParam().key, form); }
  LessonForm form;
};

TEST_P(EachStep, TheRequiredMarksAreTheRemainingMultiples) {
  EXPECT_EQ(RequiredMarks(GetParam().key, form.Numbers()), GetParam().required);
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
  form.Mark({GetParam().key});
  EXPECT_FALSE(Check());
}

TEST_P(EachStep, FailsWithNothingMarked) { EXPECT_FALSE(Check()); }

INSTANTIATE_TEST_SUITE_P(
    Sieve, EachStep,
    ::testing::Values(StepCase{0, {1}}, StepCase{2, Range(4, 100, 2)},
                      StepCase{3, {9, 15, 21, 27, 33, 39, 45, 51, 57, 63, 69, 75, 81, 87, 93, 99}},
                      StepCase{5, {25, 35, 55, 65, 85, 95}}, StepCase{7, {49, 77, 91}}),
    [](const auto& test) { return "key" + std::to_string(test.param.key); });

INSTANTIATE_TEST_SUITE_P(Sieve, EachPrimeStep,
                         ::testing::Values(StepCase{2, {}}, StepCase{3, {}}, StepCase{5, {}},
                                           StepCase{7, {}}),
                         [](const auto& test) { return "key" + std::to_string(test.param.key); });

TEST(Lesson, PlaysFromStepOneToTheEndLeavingTheTwentyFivePrimes) {
  LessonForm form;
  PlayUpTo(form, lesson::kFinishedKey);
  EXPECT_EQ(form.next->Tag, lesson::kFinishedKey);
  EXPECT_EQ(form.Numbers(), (std::set<int>{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                           43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97}));
  EXPECT_EQ(form.title->Caption.Value(), "完成");
  EXPECT_EQ(form.hint->Caption.Value(), "恭喜你完成了，現在剩下的數目全都是質數了。");
  EXPECT_FALSE(form.next->Visible);
  for (int n : form.Numbers()) EXPECT_FALSE(form.Cell(n)->OnClick.Assigned()) << n;
  EXPECT_FALSE(form.warning->OnClick.Assigned());
}

// The cells go through the window's own KillCells, once per passed step.
TEST(Lesson, EachPassMovesKeyTitleAndHintOnAndHidesNext) {
  struct Expect {
    int key;
    const char* title;
    const char* hint;
  };
  const Expect chain[] = {
      {2, "步驟二", "除了 2 ，請把所有 2 的倍數刪掉。"},
      {3, "步驟三", "除了 3 ，請把所有 3 的倍數刪掉。"},
      {5, "步驟四", "除了 5 ，請把所有 5 的倍數刪掉。"},
      {7, "步驟五", "除了 7 ，請把所有 7 的倍數刪掉。"},
      {999, "完成", "恭喜你完成了，現在剩下的數目全都是質數了。"},
  };
  LessonForm form;
  int passes = 0;
  for (const Expect& e : chain) {
    form.Mark(RequiredMarks(form.next->Tag, form.Numbers()));
    form.next->Visible = true;
    ASSERT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Passed);
    EXPECT_EQ(form.killCellsCalls, ++passes);
    EXPECT_EQ(form.next->Tag, e.key);
    EXPECT_EQ(form.title->Caption.Value(), e.title);
    EXPECT_EQ(form.hint->Caption.Value(), e.hint);
    EXPECT_FALSE(form.next->Visible);
  }
}

TEST(Lesson, AFailedCheckChangesNothingAndFailsAgainTheSameWay) {
  LessonForm form;
  PlayUpTo(form, 2);
  form.Mark({4, 6, 2});
  form.next->Visible = true;
  const std::set<int> before = form.Numbers();
  const int killed = form.killCellsCalls;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Failed);
    EXPECT_EQ(form.Numbers(), before);
    EXPECT_EQ(form.next->Tag, 2);
    EXPECT_TRUE(form.next->Visible);
    EXPECT_EQ(form.Cell(4)->Font.Color, clAqua);
    EXPECT_EQ(form.killCellsCalls, killed);
  }
}

TEST(Lesson, NextDoesNothingForKeysNoStepHas) {
  for (int key : {lesson::kFinishedKey, 1, 4, -1, 11, 1000}) {
    LessonForm form;
    form.next->Tag = key;
    form.Mark({1, 4, 9});
    EXPECT_EQ(lesson::PressNext(form.Controls()), lesson::NextOutcome::Ignored) << key;
    EXPECT_EQ(form.Numbers().size(), 100u);
    EXPECT_EQ(form.next->Tag, key);
  }
}

TEST(StepTexts, ErrorMessagesAreTheLessonsOwnWords) {
  struct Case {
    int key;
    const char* message;
  };
  for (const Case c : {Case{0, "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。"},
                       Case{2, "錯誤：正確的步驟是除了 2 ，把 2 倍數全都刪除。"},
                       Case{3, "錯誤：正確的步驟是除了 3 ，把 3 倍數全都刪除。"},
                       Case{5, "錯誤：正確的步驟是除了 5 ，把 5 倍數全都刪除。"},
                       Case{7, "錯誤：正確的步驟是除了 7 ，把 7 倍數全都刪除。"}, Case{999, ""}}) {
    EXPECT_EQ(lesson::ErrorMessage(c.key), c.message) << c.key;
  }
  EXPECT_EQ(lesson::FindStep(0)->title, "步驟一");
  EXPECT_EQ(lesson::FindStep(0)->hint, "請把 1 刪除，因為它既不是質數，也不是合成數。");
}

}  // namespace
}  // namespace numira
