#pragma once

#include "Control.h"
#include "Dpi.h"
#include "Win32.h"

namespace numira::win32 {

// Paints what a windowed control shows of itself: its background (its parent's surface, where it
// shows its parent's), its bevel and caption, then its graphic controls in creation order. The
// origin of `dc` is the control's top-left corner; `area` (device units) limits what is drawn.
void PaintSurface(HDC dc, const TWinControl& control, const Density& density, const RECT& area);

}  // namespace numira::win32
