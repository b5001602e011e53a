#pragma once

#include "TextMeasurer.h"

namespace numira::qt {

// Measures with the faces the window paints with, and with the same wrapping rules.
class QtTextMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(const TFont& font, const std::string& text, int wrapWidth) const override;
};

}  // namespace numira::qt
