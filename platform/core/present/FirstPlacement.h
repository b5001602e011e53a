#pragma once

#include "Form.h"
#include "Geometry.h"

namespace numira {

// Where a form's outer frame goes when it is first shown, as its Position says: where the design
// put it, or centred on the desktop (a form other than the main one, on the main form). The
// frame's size may not be known before the window is shown; the presentation places the window
// again once it is, so that the frame, not the client area, is centred, and activation finds it
// where it would put it.
TPoint FirstPlacement(const TForm& form);

}  // namespace numira
