#pragma once

#include <string>

namespace numira::win32 {

// The model keeps text in UTF-8; Windows takes UTF-16.
std::wstring ToUtf16(const std::string& utf8);

}  // namespace numira::win32
