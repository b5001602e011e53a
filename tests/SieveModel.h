#pragma once

#include <array>
#include <iterator>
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

// What the learner reads at each step, in the order the lesson teaches them: first 1 goes, then
// the multiples of each prime in turn. Each step's title and hint while it is current, and what a
// wrong board is told.
struct TaughtWords {
  std::string_view title;
  std::string_view hint;
  std::string_view error;
};
inline constexpr TaughtWords kTaughtWords[] = {
    {"步驟一", "請把 1 刪除，因為它既不是質數，也不是合成數。",
     "錯誤：正確的步驟是把 1 刪除，其餘的數目暫時不用刪去。"},
    {"步驟二", "除了 2 ，請把所有 2 的倍數刪掉。", "錯誤：正確的步驟是除了 2 ，把 2 倍數全都刪除。"},
    {"步驟三", "除了 3 ，請把所有 3 的倍數刪掉。", "錯誤：正確的步驟是除了 3 ，把 3 倍數全都刪除。"},
    {"步驟四", "除了 5 ，請把所有 5 的倍數刪掉。", "錯誤：正確的步驟是除了 5 ，把 5 倍數全都刪除。"},
    {"步驟五", "除了 7 ，請把所有 7 的倍數刪掉。", "錯誤：正確的步驟是除了 7 ，把 7 倍數全都刪除。"},
};
inline constexpr int kFinishedKey = 999;
inline constexpr std::string_view kFinishedTitle = "完成";
inline constexpr std::string_view kFinishedHint = "恭喜你完成了，現在剩下的數目全都是質數了。";

// A step is named by its key: 0 for the step that removes 1, then the prime whose multiples go.
struct TaughtStep {
  int key;
  std::string_view title;
  std::string_view hint;
  std::string_view error;
  int nextKey;
};

// The sieve decides the keys: after 1, each step takes the smallest number left, a prime, until
// that prime's square is past 100 and every number left is a prime.
constexpr auto TaughtSteps() {
  constexpr std::size_t kCount = std::size(kTaughtWords);
  std::array<int, kCount + 1> keys{};
  bool removed[101] = {};
  removed[1] = true;
  int prime = 1;
  for (std::size_t i = 1; i < kCount + 1; ++i) {
    ++prime;
    while (prime <= 100 && removed[prime]) ++prime;
    keys[i] = prime * prime <= 100 ? prime : kFinishedKey;
    for (int m = 2 * prime; m <= 100; m += prime) removed[m] = true;
  }
  std::array<TaughtStep, kCount> steps{};
  for (std::size_t i = 0; i < kCount; ++i) {
    steps[i] = {keys[i], kTaughtWords[i].title, kTaughtWords[i].hint, kTaughtWords[i].error, keys[i + 1]};
  }
  return steps;
}
inline constexpr auto kTaughtSteps = TaughtSteps();

// The step taught at `key`; nullptr once finished or for a key no step has.
inline const TaughtStep* TaughtStepAt(int key) {
  for (const TaughtStep& s : kTaughtSteps) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

}  // namespace numira::testing
