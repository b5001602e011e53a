#pragma once

#include "Control.h"
#include "Events.h"
#include "Panel.h"

namespace numira::lesson {

inline constexpr int kFirstNumber = 1;
inline constexpr int kLastNumber = 100;
inline constexpr int kBoardColumns = 10;
inline constexpr int kCellSize = 38;
inline constexpr int kCellPitch = 40;
inline constexpr int kBoardMargin = 10;

// A cell's mark is its text colour, and nothing else.
inline constexpr TColor kUnmarked = clBlue;
inline constexpr TColor kMarked = clAqua;

// Where cell n sits: rows of ten in reading order.
constexpr TBounds CellPlace(int n) {
  return {(n - 1) % kBoardColumns * kCellPitch + kBoardMargin,
          (n - 1) / kBoardColumns * kCellPitch + kBoardMargin, kCellSize, kCellSize};
}

// A cell is a panel numbered 1 to 100; the warning panel, numbered 0, is none.
bool IsCell(const TComponent& component);

struct CellEvents {
  TNotifyEvent onClick;
  TMouseMoveEvent onMouseMove;
  TNotifyEvent onEnter;
  TKeyEvent onKeyDown;
};

// Cells 1 to 100 in order, each owned and shown by `board`, unmarked, reacting to clicks.
void BuildBoard(TWinControl& board, const CellEvents& events);

// Exactly blue becomes aqua; any other colour becomes blue.
void Toggle(TControl& cell);

// Destroys every panel marked aqua. Other cells keep their numbers and places.
void KillCells(TComponent& owner);

// Clears the click event of every panel; hovering keeps working.
void MakeInert(TComponent& owner);

}  // namespace numira::lesson
