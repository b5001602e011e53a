#pragma once

#include <string>

namespace numira::win32 {

// The first installed face of those the core lists for a designed face, else any face with
// Traditional Chinese glyphs, so that no text falls to a face without them.
std::wstring InstalledFace(const std::string& designedFace);

bool HasTraditionalChineseFace();

}  // namespace numira::win32
