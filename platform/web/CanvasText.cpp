#include "CanvasText.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

// Where the page's layout puts the baseline of a line in `css`, below the line's top: the font's
// ascent as the browser takes it for its own text.
double LaidOutAscent(const std::string& css) {
  const val document = val::global("document");
  val line = document.call<val>("createElement", val("span"));
  line["style"].set("cssText", "position:absolute;visibility:hidden;white-space:nowrap;line-height:normal");
  line["style"].set("font", css);
  line.set("textContent", "Hg");
  // Sits on the baseline and adds nothing to the line.
  val mark = document.call<val>("createElement", val("span"));
  mark["style"].set("cssText", "display:inline-block;width:0;height:0");
  line.call<void>("append", mark);
  document["body"].call<void>("append", line);
  const double ascent = mark.call<val>("getBoundingClientRect")["top"].as<double>() -
                        line.call<val>("getBoundingClientRect")["top"].as<double>();
  line.call<void>("remove");
  return ascent;
}

}  // namespace

CanvasText::LineMetrics CanvasText::Metrics(const FontSpec& font) const {
  const std::string css = CssFont(font);
  if (const auto it = metrics_.find(css); it != metrics_.end()) return it->second;
  Use(css);
  // The font's box is the font's whatever the text; a text with characters the page's face lacks
  // would have the browser look through the system's faces first, for tens of milliseconds.
  val m = context_.call<val>("measureText", val(""));
  // NaN where the browser does not give them.
  double ascent = m["fontBoundingBoxAscent"].as<double>();
  double descent = m["fontBoundingBoxDescent"].as<double>();
  if (std::isnan(ascent) || std::isnan(descent)) {
    // A browser without the font's own box: the same numbers from the layout's baseline, and from
    // the canvas's ideographic baseline, which browsers put at the font's descent.
    ascent = LaidOutAscent(css);
    m = context_.call<val>("measureText", val("Hg"));
    context_.set("textBaseline", "ideographic");
    descent = context_.call<val>("measureText", val("Hg"))["actualBoundingBoxAscent"].as<double>() -
              m["actualBoundingBoxAscent"].as<double>();
    context_.set("textBaseline", "alphabetic");
  }
  if (!std::isfinite(ascent) || !std::isfinite(descent)) {
    // Nothing measured at all: a line as high as the font is large.
    ascent = font.pixelHeight;
    descent = 0;
  }
  const LineMetrics result{static_cast<int>(std::lround(ascent)),
                           static_cast<int>(std::lround(ascent) + std::lround(descent))};
  metrics_.emplace(css, result);
  return result;
}

double CanvasText::Width(const FontSpec& font, std::string_view text) const {
  const std::string css = CssFont(font);
  std::string key = css + '\n';
  key.append(text);
  if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
  Use(css);
  const double width = context_.call<val>("measureText", val(std::string(text)))["width"].as<double>();
  widths_.emplace(std::move(key), width);
  return width;
}

int CanvasText::LineWidth(const FontSpec& font, std::string_view line) const {
  return static_cast<int>(std::ceil(Width(font, line)));
}

int CanvasText::LineHeight(const FontSpec& font) const { return Metrics(font).height; }

}  // namespace numira::web
