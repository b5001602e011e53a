#pragma once

#include <utility>
#include <vector>

#include "TextMeasurer.h"

namespace numira::qt {

// Measures single lines with the faces the window paints with.
class QtTextMeasurer final : public TextMeasurer {
 public:
  int LineWidth(const FontSpec& font, std::string_view line) const override;
  int LineHeight(const FontSpec& font) const override;

 private:
  // Every label and cell asks again for the few fonts the form uses, and each answer shapes a
  // sample through the face's fallbacks.
  mutable std::vector<std::pair<FontSpec, int>> heights_;
};

}  // namespace numira::qt
