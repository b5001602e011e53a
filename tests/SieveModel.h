#pragma once

#include <set>
#include <string_view>

#include "Geometry.h"

namespace numira::testing {

// The lesson as a teacher writes it down, and not taken from the lesson's code: the marks a step
// asks for given the numbers still on the board, where each cell sits, and the words of each step.

inline std::set<int> RequiredMarks(int key, const std::set<int>& board) {
  std::set<int> out;
  for (int n : board) {
    if (key == 0 ? n == 1 : (n != key && n % key == 0)) out.insert(n);
  }
  return out;
}

// Rows of ten in reading order from (10, 10), 40 pixels apart, each cell 38 square.
inline TBounds CellBounds(int n) { return {(n - 1) % 10 * 40 + 10, (n - 1) / 10 * 40 + 10, 38, 38}; }

struct TaughtStep {
  int key;
  std::string_view title;
  std::string_view hint;
  std::string_view error;
  int nextKey;
};

inline constexpr TaughtStep kTaughtSteps[] = {
    {0, "步驟一", "請把 1 刪除，因為它既不是質數，也不是合成數。",
     "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。", 2},
    {2, "步驟二", "除了 2 ，請把所有 2 的倍數刪掉。", "錯誤：正確的步驟是除了 2 ，把 2 倍數全都刪除。", 3},
    {3, "步驟三", "除了 3 ，請把所有 3 的倍數刪掉。", "錯誤：正確的步驟是除了 3 ，把 3 倍數全都刪除。", 5},
    {5, "步驟四", "除了 5 ，請把所有 5 的倍數刪掉。", "錯誤：正確的步驟是除了 5 ，把 5 倍數全都刪除。", 7},
    {7, "步驟五", "除了 7 ，請把所有 7 的倍數刪掉。", "錯誤：正確的步驟是除了 7 ，把 7 倍數全都刪除。", 999},
};
inline constexpr int kFinishedKey = 999;
inline constexpr std::string_view kFinishedTitle = "完成";
inline constexpr std::string_view kFinishedHint = "恭喜你完成了，現在剩下的數目全都是質數了。";

// The step taught at `key`; nullptr once finished or for a key no step has.
inline const TaughtStep* TaughtStepAt(int key) {
  for (const TaughtStep& s : kTaughtSteps) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

}  // namespace numira::testing
