#pragma once

#include "Control.h"
#include "DrawingOps.h"
#include "SurfaceRect.h"

namespace numira {

// What a windowed control paints on its own surface, bottom first: its background (or, with
// ParentBackground, its parent's surface beneath it), its bevel and caption, then the graphic
// controls it parents in creation order. Windowed children paint themselves. Graphic controls
// outside `damage` are left out.
DrawOps ComposeSurface(const TWinControl& control, const TBounds& damage);
// The same for a surface painted in one pass with its parent, over what the parent painted there:
// its parent's surface beneath it is drawn already.
DrawOps ComposeSurfaceOverParent(const TWinControl& control, const TBounds& damage);

// Where each line of a text goes: as wide as its rectangle and one line high, one below the other,
// the block placed in the rectangle as its layout says. Each line is aligned in its box as the
// text's alignment says.
std::vector<TBounds> LineBoxes(const TextOp& text);

}  // namespace numira
