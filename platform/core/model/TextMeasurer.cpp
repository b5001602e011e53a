#include "TextMeasurer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "TextLines.h"
#include "Utf8.h"

namespace numira {
namespace {

// Every character of the East Asian blocks is one em wide, every other one half an em: close
// enough to real faces that layouts behave alike, and identical on every machine.
int StandInAdvance(char32_t c, int em) { return c >= 0x2E80 ? em : (em + 1) / 2; }

class StandInMeasurer final : public TextMeasurer {
 public:
  int LineWidth(const FontSpec& font, std::string_view line) const override {
    const int em = std::max(1, font.pixelHeight);
    int width = 0;
    for (std::size_t i = 0; i < line.size();) {
      const Utf8Char c = DecodeUtf8(line, i);
      width += StandInAdvance(c.code, em);
      i += c.length;
    }
    return width;
  }
  int LineHeight(const FontSpec& font) const override {
    const int em = std::max(1, font.pixelHeight);
    return em + (em + 4) / 5;
  }
};

const StandInMeasurer standIn;
const TextMeasurer* installed = nullptr;

}  // namespace

void InstallTextMeasurer(const TextMeasurer* measurer) { installed = measurer; }

const TextMeasurer& ActiveTextMeasurer() { return installed != nullptr ? *installed : standIn; }

TextBlock BreakText(const FontSpec& font, std::string_view text, int wrapWidth) {
  const TextMeasurer& measurer = ActiveTextMeasurer();
  const auto width = [&](std::string_view line) { return measurer.LineWidth(font, line); };
  return {BreakLines(text, wrapWidth, width), 0, measurer.TextLineHeight(font, text)};
}

TextBlock LayOutText(const FontSpec& font, std::string_view text, int wrapWidth) {
  const TextMeasurer& measurer = ActiveTextMeasurer();
  // Breaking measured most lines whole already, as the last piece that still fitted was added.
  std::vector<std::pair<std::string, int>> measured;
  const auto width = [&](std::string_view line) {
    return measured.emplace_back(std::string(line), measurer.LineWidth(font, line)).second;
  };
  TextBlock block{BreakLines(text, wrapWidth, width), 0, measurer.TextLineHeight(font, text)};
  for (const std::string& line : block.lines) {
    const auto it =
        std::find_if(measured.rbegin(), measured.rend(), [&](const auto& m) { return m.first == line; });
    block.width = std::max(block.width, it != measured.rend() ? it->second : measurer.LineWidth(font, line));
  }
  return block;
}

}  // namespace numira
