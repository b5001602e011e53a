/*
 * Runs a prime sieve as a lesson whose only progress record is the step key in the Next button's
 * Tag. PressNext looks that key up in the step table, compares the cells' font colours with what
 * the step requires, and moves on only when they all agree. A failed check leaves the controls as
 * they were.
 */
#include "Steps.h"

#include <array>
#include <string>

#include "Board.h"
#include "Panel.h"

namespace numira::lesson {
namespace {

// Each nextKey must name another row or kFinishedKey, giving the chain 0, 2, 3, 5, 7, 999.
constexpr std::array<Step, 5> kSteps{{
    {0, "步驟一", "請把 1 刪除，因為它既不是質數，也不是合成數。",
     "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。", 2},
    {2, "步驟二", "除了 2 ，請把所有 2 的倍數刪掉。", "錯誤：正確的步驟是除了 2 ，把 2 倍數全都刪除。", 3},
    {3, "步驟三", "除了 3 ，請把所有 3 的倍數刪掉。", "錯誤：正確的步驟是除了 3 ，把 3 倍數全都刪除。", 5},
    {5, "步驟四", "除了 5 ，請把所有 5 的倍數刪掉。", "錯誤：正確的步驟是除了 5 ，把 5 倍數全都刪除。", 7},
    {7, "步驟五", "除了 7 ，請把所有 7 的倍數刪掉。", "錯誤：正確的步驟是除了 7 ，把 7 倍數全都刪除。",
     kFinishedKey},
}};

// What the step asks of the cell numbered n.
enum class Want { Unmarked, Marked };

// Key 0 is handled first because n % 0 is undefined. With key 3, cell 3 stays unmarked, 9 must be
// marked and 10 must not.
Want Required(int key, int n) {
  if (key == 0) return n == 1 ? Want::Marked : Want::Unmarked;
  if (n == key) return Want::Unmarked;  // the prime itself stays
  return n % key == 0 ? Want::Marked : Want::Unmarked;
}

}  // namespace

std::span<const Step> StepTable() { return kSteps; }

const Step* FindStep(int key) {
  for (const Step& s : kSteps) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

std::string_view ErrorMessage(int key) {
  const Step* s = FindStep(key);
  return s != nullptr ? s->error : std::string_view{};
}

// A colour that is neither kMarked nor kUnmarked fails whatever the step wants, and an owner with
// no cells passes.
bool CheckStep(int key, const TComponent& owner) {
  bool pass = true;
  // Every cell is judged, with no early exit: a check costs the same however wrong the board.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (!IsCell(*owner.Components(i))) continue;
    const auto& cell = static_cast<const TPanel&>(*owner.Components(i));
    const TColor c = cell.Font.Color;
    switch (Required(key, cell.Tag)) {
      case Want::Unmarked:
        pass = pass && c == kUnmarked;
        break;
      case Want::Marked:
        pass = pass && c == kMarked;
        break;
    }
  }
  return pass;
}

void AdvanceStep(int key, const LessonControls& controls) {
  const Step* step = FindStep(key);
  if (step == nullptr) return;
  KillCells(controls.board);
  controls.next.Tag = step->nextKey;
  controls.next.Visible = false;
  // From key 7 the next key is 999, which has no row, so the closing texts are used.
  const Step* following = FindStep(step->nextKey);
  controls.hint.Caption = std::string(following != nullptr ? following->hint : kClosingHint);
  controls.title.Caption = std::string(following != nullptr ? following->title : kClosingTitle);
  if (step->nextKey == kFinishedKey) MakeInert(controls.board);
}

NextOutcome PressNext(const LessonControls& controls) {
  // Copied before AdvanceStep overwrites the Tag. Once the Tag holds kFinishedKey, further presses
  // are ignored.
  const int key = controls.next.Tag;
  if (FindStep(key) == nullptr) return NextOutcome::Ignored;
  if (!CheckStep(key, controls.board)) return NextOutcome::Failed;
  AdvanceStep(key, controls);
  return NextOutcome::Passed;
}

}  // namespace numira::lesson
