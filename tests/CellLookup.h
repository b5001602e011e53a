#pragma once

#include <set>

#include "Board.h"
#include "Panel.h"

namespace numira::testing {

// The cell numbered n among the owner's components, or nullptr once it is gone.
inline TPanel* FindCell(const TComponent& owner, int n) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (lesson::IsCell(*c) && c->Tag == n) return static_cast<TPanel*>(c);
  }
  return nullptr;
}

// The numbers of the cells still on the board.
inline std::set<int> CellNumbers(const TComponent& owner) {
  std::set<int> out;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (lesson::IsCell(*owner.Components(i))) out.insert(owner.Components(i)->Tag);
  }
  return out;
}

}  // namespace numira::testing
