#include "CanvasText.h"

#include <algorithm>
#include <cmath>

#include "Font.h"
#include "TextLines.h"
#include "WebFaces.h"

namespace numira::web {

using emscripten::val;

CanvasText::CanvasText()
    : context_(val::global("document")
                   .call<val>("createElement", val("canvas"))
                   .call<val>("getContext", val("2d"))) {}

void CanvasText::Use(const std::string& css) const {
  if (css == current_) return;
  context_.set("font", css);
  current_ = css;
}

CanvasText::LineMetrics CanvasText::Metrics(const FontSpec& font) const {
  const std::string css = CssFont(font);
  if (const auto it = metrics_.find(css); it != metrics_.end()) return it->second;
  Use(css);
  const val m = context_.call<val>("measureText", val("Hg"));
  const double ascent = m["fontBoundingBoxAscent"].as<double>();
  const double descent = m["fontBoundingBoxDescent"].as<double>();
  const LineMetrics result{static_cast<int>(std::lround(ascent)),
                           static_cast<int>(std::lround(ascent) + std::lround(descent))};
  metrics_.emplace(css, result);
  return result;
}

double CanvasText::Width(const FontSpec& font, std::string_view text) const {
  Use(CssFont(font));
  return context_.call<val>("measureText", val(std::string(text)))["width"].as<double>();
}

std::vector<std::string> CanvasText::Lines(const FontSpec& font, const std::string& text,
                                           int wrapWidth) const {
  return BreakLines(text, wrapWidth,
                    [&](std::string_view piece) { return static_cast<int>(std::ceil(Width(font, piece))); });
}

TextExtent CanvasText::Measure(const TFont& designed, const std::string& text, int wrapWidth) const {
  const FontSpec font = designed.InPixels();
  const std::vector<std::string> lines = Lines(font, text, wrapWidth);
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Width(font, line));
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(lines.size()) * Metrics(font).height};
}

}  // namespace numira::web
