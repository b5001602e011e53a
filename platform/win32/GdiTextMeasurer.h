#pragma once

#include "TextMeasurer.h"
#include "Win32.h"

namespace numira::win32 {

// Measures single lines with the fonts the window draws with, at the density it draws them.
class GdiTextMeasurer final : public TextMeasurer {
 public:
  explicit GdiTextMeasurer(UINT dpi) : dpi_(dpi) {}
  // The window shows at another density from now on.
  void DrawAt(UINT dpi) { dpi_ = dpi; }
  UINT Dpi() const { return dpi_; }

  int LineWidth(const FontSpec& font, std::string_view line) const override;
  int LineHeight(const FontSpec& font) const override;

 private:
  UINT dpi_;
};

}  // namespace numira::win32
