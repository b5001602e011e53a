#include "LessonAccessibility.h"

#include "Board.h"
#include "ufNumira.h"

namespace numira {

qt::AccessibleTraits DescribeLessonControl(const TControl& control) {
  using Kind = qt::AccessibleTraits::Kind;
  const auto* form = dynamic_cast<const TForm1*>(control.ParentForm());
  if (form == nullptr) return {};
  if (&control == form->paneWarning) return {Kind::Alert};
  // The cells are the numbered panels the form owns; their mark is their text colour.
  if (dynamic_cast<const TPanel*>(&control) != nullptr && control.Owner() == form &&
      control.Tag >= lesson::kFirstNumber && control.Tag <= lesson::kLastNumber) {
    return {Kind::CheckBox, control.Font.Color == lesson::kMarked};
  }
  return {};
}

}  // namespace numira
