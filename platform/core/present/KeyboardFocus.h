#pragma once

#include <vector>

#include "Control.h"

namespace numira {

// The windowed tab stops inside `root`, in the order Tab visits them: each parent's children by
// TabOrder (those without one after the numbered ones, ties in the order they joined), each
// followed by the stops inside it.
std::vector<TWinControl*> TabStops(const TWinControl& root);

// Where the keyboard focus starts when `root` is shown: its first tab stop that is showing.
TWinControl* FirstFocus(const TWinControl& root);

// Where Tab (or Shift+Tab, `backwards`) takes the focus from `focused`: the next tab stop inside
// `root` that is showing, after the last one back to the first and before the first on to the
// last. From no stop (nothing, the form, a hidden stop) it goes to the first, or backwards the
// last. nullptr when no stop is showing.
TWinControl* NextFocus(const TWinControl& root, const TControl* focused, bool backwards);

// Whether hiding or removing `leaving` takes the focus from `focused`: it is the focused control
// or holds it. The focus then stays with the form, so a key pressed next presses nothing, rather
// than passing on to the next button.
bool TakesFocusAway(const TControl& leaving, const TControl* focused);

}  // namespace numira
