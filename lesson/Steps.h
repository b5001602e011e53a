#pragma once

#include <span>
#include <string_view>

#include "Button.h"
#include "Component.h"
#include "Label.h"

namespace numira::lesson {

inline constexpr int kFirstKey = 0;
inline constexpr int kFinishedKey = 999;

// One step of the lesson, named by its key: 0 removes 1, a prime p removes p's other multiples.
struct Step {
  int key;
  std::string_view title;
  std::string_view hint;
  std::string_view error;
  int nextKey;
};

std::span<const Step> StepTable();
// nullptr for the finished key and for any key no step has.
const Step* FindStep(int key);
// Empty for a key no step has.
std::string_view ErrorMessage(int key);

inline constexpr std::string_view kClosingTitle = "完成";
inline constexpr std::string_view kClosingHint = "恭喜你完成了，現在剩下的數目全都是質數了。";

// Whether every panel of `owner` is marked as the step asks. Changes nothing.
bool CheckStep(int key, const TComponent& owner);

// The controls the lesson moves on: the cells' owner, Next (its Tag is the step key), the title
// and the hint.
struct LessonControls {
  TComponent& board;
  TButton& next;
  TLabel& title;
  TLabel& hint;
};

// After `key` passed: remove the marked cells, move the key, title and hint on, hide Next; after
// the last step the cells stop reacting to clicks.
void AdvanceStep(int key, const LessonControls& controls);

enum class NextOutcome { Ignored, Passed, Failed };

// What pressing Next does to the board; on Failed the caller shows ErrorMessage(key).
NextOutcome PressNext(const LessonControls& controls);

}  // namespace numira::lesson
