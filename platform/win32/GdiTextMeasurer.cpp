/*
 * Measures text by selecting the font for the current density into a temporary memory device
 * context, asking GDI for its size in screen pixels and converting that to model pixels.
 */
#include "GdiTextMeasurer.h"

#include <string>

#include "FontCache.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

// Screen pixels at `dpi` as model pixels, rounded up, so that what was measured fits where it is
// drawn.
int ModelCeiling(int screenPixels, UINT dpi) {
  const auto d = static_cast<long long>(dpi);
  // Adding d - 1 turns a quotient of 7.1 into 8 and leaves an exact 7 alone; the 64-bit product
  // cannot overflow.
  return static_cast<int>((static_cast<long long>(screenPixels) * kDesignPixelsPerInch + d - 1) / d);
}

}  // namespace

int GdiTextMeasurer::LineWidth(const FontSpec& font, std::string_view line) const {
  if (line.empty()) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, Fonts().Get(font, dpi_));
  const std::wstring wide = ToUtf16(std::string(line));
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  // The font must leave the context before that is deleted.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return ModelCeiling(size.cx, dpi_);
}

int GdiTextMeasurer::LineHeight(const FontSpec& font) const {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, Fonts().Get(font, dpi_));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return ModelCeiling(metrics.tmHeight, dpi_);
}

}  // namespace numira::win32
