#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Font.h"

namespace numira {

// Text is broken into lines here, once for every presentation, so that a label's size and what
// its surface draws agree. The presentation measures single lines with its real fonts at the
// density it draws them; without one a fixed stand-in keeps headless layouts deterministic.
class TextMeasurer {
 public:
  // How far a line of text (no line break in it) advances, in model pixels, rounded up.
  virtual int LineWidth(const FontSpec& font, std::string_view line) const = 0;
  // From one line's top to the next line's, in model pixels.
  virtual int LineHeight(const FontSpec& font) const = 0;
  // The same for the lines of `text`, for a presentation whose lines are as tall as the faces
  // their characters are drawn in: a face lacking a character falls back to another, taller one.
  virtual int TextLineHeight(const FontSpec& font, std::string_view /*text*/) const {
    return LineHeight(font);
  }

  virtual ~TextMeasurer() = default;
};

// nullptr restores the stand-in.
void InstallTextMeasurer(const TextMeasurer* measurer);
const TextMeasurer& ActiveTextMeasurer();

struct TextBlock {
  std::vector<std::string> lines;
  int width = 0;  // of the widest line
  int lineHeight = 0;
  int Height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// The lines a text shows, measured by the active measurer: broken at '\n' and, when wrapWidth
// is more than 0, to fit that width.
TextBlock LayOutText(const FontSpec& font, std::string_view text, int wrapWidth);
// The same lines without the widest one's width, which only sizing a label needs: drawing does not.
TextBlock BreakText(const FontSpec& font, std::string_view text, int wrapWidth);

}  // namespace numira
