#pragma once

#include "Control.h"

namespace numira {

// The whole surface of a windowed control (the form or a panel) in its own coordinates: a form's
// is its client area, as its Width and Height are its outer frame; a panel's includes its bevel.
TBounds SurfaceRect(const TWinControl& control);

}  // namespace numira
