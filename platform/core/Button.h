#pragma once

#include "Control.h"

namespace numira {

// A push button; a tab stop unless told otherwise.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) {
    TabStop.Store(true);
    Width.Store(75);
    Height.Store(25);
  }
};

}  // namespace numira
