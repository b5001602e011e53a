/*
 * Turns UTF-8 text into UTF-16, one decoded character at a time, for the Windows calls that take
 * it.
 */
#include "Utf16.h"

#include "Utf8.h"

namespace numira::win32 {

std::wstring ToUtf16(const std::string& utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char c = DecodeUtf8(utf8, at);
    at += c.length;
    if (c.code < 0x10000) {
      wide.push_back(static_cast<wchar_t>(c.code));
    } else {
      // Beyond the basic plane: a surrogate pair.
      const char32_t offset = c.code - 0x10000;
      // U+1F600 gives offset 0xF600: its top ten bits make 0xD83D and its low ten 0xDE00.
      wide.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return wide;
}

}  // namespace numira::win32
