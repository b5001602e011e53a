/*
 * Creates the numbered panels and later finds them again by walking the owner's component list. No
 * separate record is kept: a cell's number is its Tag, its mark is its font colour, and a freed
 * panel drops out of the list. Any index into that list is therefore stale once KillCells has run.
 */
#include "Board.h"

#include <string>

namespace numira::lesson {

void BuildBoard(TWinControl& board, const CellEvents& events) {
  for (int n = kFirstNumber; n <= kLastNumber; ++n) {
    auto* cell = new TPanel(&board);
    const TBounds place = CellPlace(n);
    cell->Left = place.left;
    cell->Top = place.top;
    cell->Width = place.width;
    cell->Height = place.height;
    cell->Tag = n;
    cell->Font.Name = "Times New Roman";
    cell->Font.Size = 16;
    cell->Font.Color = kUnmarked;
    cell->Caption = std::to_string(n);
    cell->Color = clWhite;
    cell->Parent = &board;
    cell->OnMouseMove = events.onMouseMove;
    cell->OnClick = events.onClick;
    cell->OnEnter = events.onEnter;
    cell->OnKeyDown = events.onKeyDown;
  }
}

bool IsCell(const TComponent& component) {
  return dynamic_cast<const TPanel*>(&component) != nullptr && component.Tag >= kFirstNumber &&
         component.Tag <= kLastNumber;
}

void Toggle(TControl& cell) { cell.Font.Color = cell.Font.Color == kUnmarked ? kMarked : kUnmarked; }

void KillCells(TComponent& owner) {
  // Backwards, so that each free leaves the indices still to visit untouched.
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) {
    auto* panel = dynamic_cast<TPanel*>(owner.Components(i));
    // Tests type and colour but not the Tag, so unlike IsCell it also takes an aqua panel outside
    // 1 to 100.
    if (panel != nullptr && panel->Font.Color == kMarked) panel->Free();
  }
}

void MakeInert(TComponent& owner) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (auto* panel = dynamic_cast<TPanel*>(owner.Components(i)); panel != nullptr) panel->OnClick.Clear();
  }
}

}  // namespace numira::lesson
