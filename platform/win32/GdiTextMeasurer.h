#pragma once

#include "TextMeasurer.h"

namespace numira::win32 {

// Measures at the design's 96 dpi with the fonts the window draws with.
class GdiTextMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(const TFont& font, const std::string& text, int wrapWidth) const override;
};

}  // namespace numira::win32
