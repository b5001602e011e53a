#include "CanvasText.h"

#include <algorithm>
#include <cmath>

#include "Font.h"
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

int CanvasText::LineWidth(const FontSpec& font, std::string_view line) const {
  return static_cast<int>(std::ceil(Width(font, line)));
}

int CanvasText::LineHeight(const FontSpec& font) const { return Metrics(font).height; }

}  // namespace numira::web
