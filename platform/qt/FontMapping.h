#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

#include "Color.h"
#include "Font.h"

namespace numira::qt {

// The installed faces that stand in for a designed face, best first. Unknown faces pass through.
QStringList SubstituteFaces(const std::string& designedFace);

// Height in pixels at 96 dpi; Qt scales logical pixels to each screen's density.
QFont ToQFont(const TFont& font);

QColor ToQColor(TColor color);

// Whether any installed face can show Traditional Chinese, the lesson's language.
bool HasTraditionalChineseFace();

}  // namespace numira::qt
