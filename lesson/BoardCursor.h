#pragma once

#include <bitset>

#include "Board.h"
#include "Component.h"
#include "Panel.h"

namespace numira::lesson {

// Which numbers still have a cell on the board; index n for the number n.
using Remaining = std::bitset<kLastNumber + 1>;
Remaining RemainingCells(const TComponent& owner);

// The cell numbered n among the owner's components, or nullptr once it is gone.
TPanel* FindCell(const TComponent& owner, int n);

enum class CursorMove { Left, Right, Up, Down };

// The nearest remaining cell from `from` in the same row (Left, Right) or column (Up, Down);
// `from` itself when none remains that way.
int MoveCursor(int from, CursorMove move, const Remaining& remaining);

// Where the cursor goes when its own cell is gone: the lowest remaining number above it, else
// the highest below; 0 on an empty board.
int CursorAfterRemoval(int removed, const Remaining& remaining);

// The lowest number on the board; 0 on an empty board.
int FirstRemaining(const Remaining& remaining);

}  // namespace numira::lesson
