#pragma once

#include "Control.h"
#include "Dpi.h"
#include "Win32.h"

namespace numira::win32 {

// Carries out what the core composes for a windowed control's surface, at the window's density.
// The origin of `dc` is the control's top-left corner; `area` (screen pixels) is what needs it.
void PaintSurface(HDC dc, const TWinControl& control, const Density& density, const RECT& area);

}  // namespace numira::win32
