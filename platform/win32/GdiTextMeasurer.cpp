#include "GdiTextMeasurer.h"

#include "Font.h"
#include "FontCache.h"
#include "Utf16.h"
#include "Win32.h"

namespace numira::win32 {

TextExtent GdiTextMeasurer::Measure(const TFont& font, const std::string& text, int wrapWidth) const {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, Fonts().Get(font.InPixels(), USER_DEFAULT_SCREEN_DPI));
  TextExtent extent;
  if (text.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    extent = {0, metrics.tmHeight};
  } else {
    const std::wstring wide = ToUtf16(text);
    RECT r{0, 0, wrapWidth, 0};
    const UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : 0u);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, flags);
    extent = {r.right - r.left, r.bottom - r.top};
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return extent;
}

}  // namespace numira::win32
