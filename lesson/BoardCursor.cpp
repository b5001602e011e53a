/*
 * Moves a cursor over a board that may have lost cells. RemainingCells takes a snapshot of the
 * numbers left, the movement functions work on that set alone, and FindCell turns a number back
 * into its panel. Take a new snapshot after cells are freed.
 */
#include "BoardCursor.h"

#include "Board.h"

namespace numira::lesson {

Remaining RemainingCells(const TComponent& owner) {
  Remaining remaining;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const TComponent& c = *owner.Components(i);
    if (IsCell(c)) remaining.set(static_cast<std::size_t>(c.Tag));
  }
  return remaining;
}

TPanel* FindCell(const TComponent& owner, int n) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (IsCell(*c) && c->Tag == n) return static_cast<TPanel*>(c);
  }
  return nullptr;
}

int MoveCursor(int from, CursorMove move, const Remaining& remaining) {
  const int row = (from - kFirstNumber) / kBoardColumns;
  int step = 0;
  switch (move) {
    case CursorMove::Left:
      step = -1;
      break;
    case CursorMove::Right:
      step = 1;
      break;
    case CursorMove::Up:
      step = -kBoardColumns;
      break;
    case CursorMove::Down:
      step = kBoardColumns;
      break;
  }
  const bool alongRow = move == CursorMove::Left || move == CursorMove::Right;
  for (int n = from + step; n >= kFirstNumber && n <= kLastNumber; n += step) {
    // Keeps Right from 50 from running on to 51, which lies in the next row. Vertical steps of ten
    // keep their column, so the range check alone ends them.
    if (alongRow && (n - kFirstNumber) / kBoardColumns != row) break;
    if (remaining.test(static_cast<std::size_t>(n))) return n;
  }
  return from;
}

int CursorAfterRemoval(int removed, const Remaining& remaining) {
  for (int n = removed + 1; n <= kLastNumber; ++n) {
    if (remaining.test(static_cast<std::size_t>(n))) return n;
  }
  for (int n = removed - 1; n >= kFirstNumber; --n) {
    if (remaining.test(static_cast<std::size_t>(n))) return n;
  }
  return 0;
}

// Starting from 0, the upward scan covers the whole board and the downward one never runs.
int FirstRemaining(const Remaining& remaining) { return CursorAfterRemoval(kFirstNumber - 1, remaining); }

}  // namespace numira::lesson
