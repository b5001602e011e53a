#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <deque>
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
  struct Face {
    FontSpec spec;
    QFont font;
    // The first installed candidate alone, without the faces Qt falls back to.
    QRawFont primary;
  };
  // Every label and cell asks again for the few fonts the form uses.
  const Face& FaceOf(const FontSpec& font) const;

  mutable std::deque<Face> faces_;
  // Each answer shapes a sample, through fallback faces when the primary one lacks a character.
  mutable std::vector<std::tuple<FontSpec, QString, int>> heights_;
};

}  // namespace numira::qt
