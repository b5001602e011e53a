#pragma once

#include <set>

namespace numira::testing {

// The sieve as sets of numbers, written here and not taken from the lesson's code: the marks a
// step asks for, given the numbers still on the board.
inline std::set<int> RequiredMarks(int key, const std::set<int>& board) {
  std::set<int> out;
  for (int n : board) {
    if (key == 0 ? n == 1 : (n != key && n % key == 0)) out.insert(n);
  }
  return out;
}

}  // namespace numira::testing
