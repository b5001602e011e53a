/*
 * Classifies a control through its parent TForm1 and reads a cell's tick from its font colour;
 * other controls, or ones outside such a form, get default traits.
 */
#include "LessonAccessibility.h"

#include "Board.h"
#include "ufNumira.h"

namespace numira {

AccessibleTraits DescribeLessonControl(const TControl& control) {
  using Kind = AccessibleTraits::Kind;
  const auto* form = dynamic_cast<const TForm1*>(control.ParentForm());
  if (form == nullptr) return {};
  if (&control == form->paneWarning) return {Kind::Alert};
  if (lesson::IsCell(control)) return {Kind::CheckBox, control.Font.Color == lesson::kMarked};
  return {};
}

}  // namespace numira
