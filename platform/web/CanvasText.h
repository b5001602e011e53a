#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Font.h"
#include "TextMeasurer.h"

namespace numira::web {

// Text as a 2D canvas shapes it in the page's faces: widths and line heights.
class CanvasText final : public TextMeasurer {
 public:
  CanvasText();

  struct LineMetrics {
    int ascent = 0;
    int height = 0;
  };

  int LineWidth(const FontSpec& font, std::string_view line) const override;
  int LineHeight(const FontSpec& font) const override;

  LineMetrics Metrics(const FontSpec& font) const;
  double Width(const FontSpec& font, std::string_view text) const;

 private:
  void Use(const std::string& css) const;

  mutable emscripten::val context_;
  mutable std::string current_;
  mutable std::unordered_map<std::string, LineMetrics> metrics_;
  // Each text is measured once per font: laying out a label and drawing it ask again, and every
  // repaint of a number asks for the same few texts.
  mutable std::unordered_map<std::string, double> widths_;
};

}  // namespace numira::web
