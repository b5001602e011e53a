#pragma once

#include <string>

namespace numira::win32 {

// The installed face that shows a designed one: the face itself, else its known stand-ins, else
// (for a Chinese face) any face with Traditional Chinese glyphs. Empty when nothing fits.
std::wstring InstalledFace(const std::string& designedFace);

bool HasTraditionalChineseFace();

}  // namespace numira::win32
