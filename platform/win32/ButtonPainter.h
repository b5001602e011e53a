#pragma once

#include "Button.h"
#include "Win32.h"

namespace numira::win32 {

// Draws a push button in the system's theme with the caption in the button's own font and colour,
// which a themed button would otherwise draw in the theme's. Answers the button's custom-draw
// notification; without a theme the button draws itself.
LRESULT DrawButton(const NMCUSTOMDRAW& draw, const TButton& button, UINT dpi);

}  // namespace numira::win32
