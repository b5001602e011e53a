#pragma once

#include <QString>

#include <string>
#include <tuple>
#include <vector>

#include "TextMeasurer.h"

namespace numira::qt {

// Measures single lines with the faces the window paints with.
class QtTextMeasurer final : public TextMeasurer {
 public:
  int LineWidth(const FontSpec& font, std::string_view line) const override;
  // A line of Chinese text.
  int LineHeight(const FontSpec& font) const override;
  int TextLineHeight(const FontSpec& font, std::string_view text) const override;

 private:
  // Every label and cell asks again for the few fonts the form uses, and each answer shapes a
  // sample, through fallback faces when the primary one lacks a character: kept by the font and
  // the characters it lacks.
  mutable std::vector<std::tuple<FontSpec, std::u32string, int>> heights_;
};

}  // namespace numira::qt
