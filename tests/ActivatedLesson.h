#pragma once

#include "CellLookup.h"
#include "ufNumira.h"

namespace numira::testing {

// The lesson's own window after its first activation, so the board is there.
struct ActivatedLesson {
  ActivatedLesson() { form.Activate(); }
  TPanel* Cell(int n) const { return FindCell(form, n); }
  TForm1 form{nullptr};
};

}  // namespace numira::testing
