#pragma once

#include "Panel.h"
#include "ufNumira.h"

namespace numira::testing {

// The lesson's own window after its first activation, so the board is there.
struct ActivatedLesson {
  ActivatedLesson() { form.Activate(); }
  TPanel* Cell(int n) const {
    for (int i = 0; i < form.ControlCount(); ++i) {
      auto* cell = dynamic_cast<TPanel*>(form.Controls(i));
      if (cell != nullptr && cell != form.paneWarning && cell->Tag == n) return cell;
    }
    return nullptr;
  }
  TForm1 form{nullptr};
};

}  // namespace numira::testing
