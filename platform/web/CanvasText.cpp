#include "CanvasText.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Font.h"
#include "WebFaces.h"

// Laying out the labels and drawing the numbers measure a hundred texts or more before the first
// frame: each is one call to the page's script, not the five a general call through embind makes.
// clang-format off
EM_JS(void, numira_measure_with, (emscripten::EM_VAL context), {
  Module["numiraMeasure"] = Emval.toValue(context);
});

EM_JS(void, numira_measure_font, (const char* css), {
  Module["numiraMeasure"].font = UTF8ToString(css);
});

EM_JS(double, numira_measure_width, (const char* text, int length), {
  return Module["numiraMeasure"].measureText(UTF8ToString(text, length)).width;
});

// The font's own box; NaN where the browser does not give it.
EM_JS(void, numira_measure_box, (double* box), {
  var m = Module["numiraMeasure"].measureText("");
  HEAPF64[box >> 3] = m.fontBoundingBoxAscent === undefined ? NaN : m.fontBoundingBoxAscent;
  HEAPF64[(box >> 3) + 1] = m.fontBoundingBoxDescent === undefined ? NaN : m.fontBoundingBoxDescent;
});
// clang-format on

namespace numira::web {

using emscripten::val;

CanvasText::CanvasText()
    : context_(val::global("document")
                   .call<val>("createElement", val("canvas"))
                   .call<val>("getContext", val("2d"))) {
  numira_measure_with(context_.as_handle());
}

void CanvasText::Use(const std::string& css) const {
  if (css == current_) return;
  numira_measure_font(css.c_str());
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
  const std::string& css = CssFont(font);
  if (const auto it = metrics_.find(css); it != metrics_.end()) return it->second;
  Use(css);
  // The font's box is the font's whatever the text; a text with characters the page's face lacks
  // would have the browser look through the system's faces first, for tens of milliseconds.
  double box[2];
  numira_measure_box(box);
  double ascent = box[0];
  double descent = box[1];
  if (std::isnan(ascent) || std::isnan(descent)) {
    // A browser without the font's own box: the same numbers from the layout's baseline, and from
    // the canvas's ideographic baseline, which browsers put at the font's descent.
    ascent = LaidOutAscent(css);
    const val m = context_.call<val>("measureText", val("Hg"));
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
  const std::string& css = CssFont(font);
  std::string key = css + '\n';
  key.append(text);
  if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
  Use(css);
  const double width = numira_measure_width(text.data(), static_cast<int>(text.size()));
  widths_.emplace(std::move(key), width);
  return width;
}

int CanvasText::LineWidth(const FontSpec& font, std::string_view line) const {
  return static_cast<int>(std::ceil(Width(font, line)));
}

int CanvasText::LineHeight(const FontSpec& font) const { return Metrics(font).height; }

}  // namespace numira::web
