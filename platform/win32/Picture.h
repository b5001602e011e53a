#pragma once

#include "Win32.h"

namespace numira {
class TImage;
}

namespace numira::win32 {

// Draws the image's picture, stretched as the image says, into `control` (the image's bounds on
// the screen). The picture comes from the program's own resources; a missing one draws nothing.
void DrawPicture(HDC dc, const TImage& image, const RECT& control, UINT dpi);

}  // namespace numira::win32
