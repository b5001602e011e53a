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

  // A key pressed while the button has the focus; says whether the button used it. Enter clicks
  // it, as desktop users expect. Space is left to the presentation's own press and release.
  bool PressKey(unsigned short key) {
    if (key != vkReturn) return false;
    Click();
    return true;
  }
};

}  // namespace numira
