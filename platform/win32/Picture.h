#pragma once

#include <string>

#include "Win32.h"

namespace numira::win32 {

// Draws a prepared picture scaled smoothly to fill `target`; its see-through pixels leave what
// lies beneath. An unknown picture draws nothing.
void DrawPicture(HDC dc, const std::string& name, const RECT& target);

}  // namespace numira::win32
