#include <gtest/gtest.h>

#include <initializer_list>

#include "BoardCursor.h"

namespace numira::lesson {
namespace {

Remaining Without(std::initializer_list<int> gone) {
  Remaining remaining;
  for (int n = kFirstNumber; n <= kLastNumber; ++n) remaining.set(static_cast<std::size_t>(n));
  for (int n : gone) remaining.reset(static_cast<std::size_t>(n));
  return remaining;
}

// The arrows go to the nearest remaining cell along the row or column, and stay put at the edge
// of the board, at the end of a row, or when nothing remains that way.
TEST(BoardCursor, ArrowsGoToTheNearestRemainingCellInTheirRowOrColumn) {
  struct Case {
    const char* rule;
    int from;
    CursorMove move;
    Remaining remaining;
    int to;
  };
  const Case cases[] = {
      {"right to the neighbour", 1, CursorMove::Right, Without({}), 2},
      {"left to the neighbour", 2, CursorMove::Left, Without({}), 1},
      {"down a row", 3, CursorMove::Down, Without({}), 13},
      {"up a row", 13, CursorMove::Up, Without({}), 3},
      {"over removed cells in the row", 3, CursorMove::Right, Without({4, 6, 8}), 5},
      {"over removed cells in the column", 7, CursorMove::Down, Without({17, 27, 37}), 47},
      {"never on into the next row", 10, CursorMove::Right, Without({}), 10},
      {"never back into the row above", 11, CursorMove::Left, Without({}), 11},
      {"the row's removed end: stays", 97, CursorMove::Right, Without({98, 99, 100}), 97},
      {"nothing below in the column: stays", 92, CursorMove::Down, Without({}), 92},
      {"nothing above in the column: stays", 4, CursorMove::Up, Without({}), 4},
      {"the whole column above removed: stays", 52, CursorMove::Up, Without({2, 12, 22, 32, 42}), 52},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveCursor(c.from, c.move, c.remaining), c.to) << c.rule;
}

// A removed cursor cell hands the cursor to the lowest number above it, else the highest below.
TEST(BoardCursor, RemovedCursorGoesUpFirstThenDown) {
  struct Case {
    const char* rule;
    int removed;
    Remaining remaining;
    int to;
  };
  const Case cases[] = {
      {"1 removed at step one: 2", 1, Without({1}), 2},
      {"above, over other removed cells", 4, Without({4, 6, 8, 9}), 5},
      {"above, even in another row", 10, Without({10}), 11},
      {"nothing above: the highest below", 100, Without({100, 99, 98}), 97},
      {"an empty board: nowhere", 5, Remaining{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorAfterRemoval(c.removed, c.remaining), c.to) << c.rule;
  // The cursor starts on the lowest number on the board.
  EXPECT_EQ(FirstRemaining(Without({})), 1);
  EXPECT_EQ(FirstRemaining(Without({1, 2, 3})), 4);
  EXPECT_EQ(FirstRemaining(Remaining{}), 0);
}

}  // namespace
}  // namespace numira::lesson
