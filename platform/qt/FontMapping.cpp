#include "FontMapping.h"

#include <QFontDatabase>
#include <QString>

#include <QStringList>

#include "FaceSubstitution.h"

namespace numira::qt {

QFont ToQFont(const FontSpec& font) {
  QFont f;
  QStringList faces;
  for (const std::string& face : CandidateFaces(font.name, FaceSystem::Linux))
    faces << QString::fromStdString(face);
  f.setFamilies(faces);
  f.setPixelSize(font.pixelHeight);
  const TFontStyles style = font.style;
  f.setBold(style.Has(FontStyle::Bold));
  f.setItalic(style.Has(FontStyle::Italic));
  f.setUnderline(style.Has(FontStyle::Underline));
  f.setStrikeOut(style.Has(FontStyle::StrikeOut));
  return f;
}

QColor ToQColor(Rgb c) { return {c.red, c.green, c.blue}; }

bool HasTraditionalChineseFace() {
  return !QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty();
}

}  // namespace numira::qt
