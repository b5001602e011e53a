#pragma once

#include <string>

namespace numira {

class TFont;

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Labels size themselves to their text. The presentation measures with real fonts; without one
// a fixed stand-in keeps headless layouts deterministic.
class TextMeasurer {
 public:
  // wrapWidth > 0 breaks lines at that width; 0 keeps each line whole.
  virtual TextExtent Measure(const TFont& font, const std::string& text, int wrapWidth) const = 0;

  virtual ~TextMeasurer() = default;
};

// nullptr restores the stand-in.
void InstallTextMeasurer(const TextMeasurer* measurer);
const TextMeasurer& ActiveTextMeasurer();

}  // namespace numira
