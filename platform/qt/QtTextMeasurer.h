#pragma once

#include "TextMeasurer.h"

namespace numira::qt {

// Measures single lines with the faces the window paints with.
class QtTextMeasurer final : public TextMeasurer {
 public:
  int LineWidth(const FontSpec& font, std::string_view line) const override;
  int LineHeight(const FontSpec& font) const override;
};

}  // namespace numira::qt
