#pragma once

#include "Control.h"
#include "DrawingOps.h"

namespace numira {

// The whole surface of a windowed control (the form or a panel) in its own coordinates.
TBounds SurfaceRect(const TWinControl& control);

// What a windowed control paints on its own surface, bottom first: its background (or, with
// ParentBackground, its parent's surface beneath it), its bevel and caption, then the graphic
// controls it parents in creation order. Windowed children paint themselves. Graphic controls
// outside `damage` are left out.
DrawOps ComposeSurface(const TWinControl& control, const TBounds& damage);

}  // namespace numira
