#include "TextMeasurer.h"

#include <algorithm>
#include <cstddef>

#include "Font.h"

namespace numira {
namespace {

// Every character of the East Asian blocks is one em wide, every other one half an em: close
// enough to real faces that layouts behave alike, and identical on every machine.
int StandInAdvance(char32_t c, int em) { return c >= 0x2E80 ? em : (em + 1) / 2; }

char32_t DecodeAt(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? b : (b & (0x3Fu >> extra));
  for (int k = 0; k < extra && i + 1 < s.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(s[++i]) & 0x3Fu);
  ++i;
  return c;
}

class StandInMeasurer final : public TextMeasurer {
 public:
  TextExtent Measure(const TFont& font, const std::string& text, int wrapWidth) const override {
    const int em = std::max(1, font.PixelHeight());
    const int lineHeight = em + (em + 4) / 5;
    int lines = 1, lineWidth = 0, widest = 0;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t c = DecodeAt(text, i);
      if (c == U'\n') {
        ++lines;
        lineWidth = 0;
        continue;
      }
      const int advance = StandInAdvance(c, em);
      if (wrapWidth > 0 && lineWidth > 0 && lineWidth + advance > wrapWidth) {
        ++lines;
        lineWidth = 0;
      }
      lineWidth += advance;
      widest = std::max(widest, lineWidth);
    }
    return {widest, lines * lineHeight};
  }
};

const StandInMeasurer standIn;
const TextMeasurer* installed = nullptr;

}  // namespace

void InstallTextMeasurer(const TextMeasurer* measurer) { installed = measurer; }

const TextMeasurer& ActiveTextMeasurer() { return installed != nullptr ? *installed : standIn; }

}  // namespace numira
