#pragma once

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QString>

#include "Color.h"
#include "Font.h"

namespace numira::qt {

// Height in pixels at 96 dpi; Qt scales logical pixels to each screen's density. Qt takes the
// first of the core's candidate faces that is installed.
QFont ToQFont(const FontSpec& font);
inline QFont ToQFont(const TFont& font) { return ToQFont(font.InPixels()); }

// The first installed candidate face alone, and what it has of its own, without fallbacks.
struct PrimaryFace {
  QFont font;
  QRawFont raw;
  bool found = false;
};
const PrimaryFace& PrimaryFaceOf(const FontSpec& font);

// The font to draw or measure `text` in. Naming more faces than one makes Qt ask fontconfig at
// once for the system's fallbacks as well, which costs as much as loading a face; a text the
// first installed candidate has every character of needs none, so it gets that face alone,
// which draws it the same.
QFont ToQFont(const FontSpec& font, const QString& text);

QColor ToQColor(Rgb color);
inline QColor ToQColor(TColor color) { return ToQColor(ToRgb(color)); }

// Whether any installed face can show Traditional Chinese, the lesson's language.
bool HasTraditionalChineseFace();

}  // namespace numira::qt
