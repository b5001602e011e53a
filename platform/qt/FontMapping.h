#pragma once

#include <QColor>
#include <QFont>

#include "Color.h"
#include "Font.h"

namespace numira::qt {

// Height in pixels at 96 dpi; Qt scales logical pixels to each screen's density. Qt takes the
// first of the core's candidate faces that is installed.
QFont ToQFont(const FontSpec& font);
inline QFont ToQFont(const TFont& font) { return ToQFont(font.InPixels()); }

QColor ToQColor(Rgb color);
inline QColor ToQColor(TColor color) { return ToQColor(ToRgb(color)); }

// Whether any installed face can show Traditional Chinese, the lesson's language.
bool HasTraditionalChineseFace();

}  // namespace numira::qt
