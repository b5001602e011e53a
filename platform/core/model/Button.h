#pragma once

#include "Control.h"

namespace numira {

// Keys by their virtual key code, as a control hears them.
enum TVirtualKey : unsigned short { vkReturn = 0x0D, vkSpace = 0x20 };

// A push button; a tab stop unless told otherwise.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) {
    TabStop.Store(true);
    Width.Store(75);
    Height.Store(25);
  }

  // A key pressed while the button has the focus; says whether the button used it. Enter clicks
  // it, as desktop users expect (a held key's repeats click nothing more). Space is left to the
  // presentation's own press and release.
  bool KeyDown(unsigned short key, bool repeated) {
    if (key != vkReturn) return false;
    if (!repeated) Click();
    return true;
  }
};

}  // namespace numira
