#include "FontMapping.h"

#include <QFontDatabase>
#include <QString>

#include <array>
#include <string_view>

namespace numira::qt {
namespace {

struct Substitution {
  std::string_view designed;
  std::array<const char*, 4> installed;
};

// The Kai face reads as the designed 標楷體; Noto CJK TC is the fallback when no Kai is installed.
constexpr std::array<Substitution, 3> kSubstitutions{{
    {"標楷體", {"AR PL UKai TW", "AR PL UKai HK", "TW-Kai", "Noto Serif CJK TC"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Noto Serif", "Serif"}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Noto Sans", "Sans Serif"}},
}};

// Chinese text in a Latin face falls back to these rather than to whatever fontconfig picks.
constexpr std::array<const char*, 3> kChineseFallbacks{"Noto Sans CJK TC", "AR PL UKai TW",
                                                       "Noto Serif CJK TC"};

}  // namespace

QStringList SubstituteFaces(const std::string& designedFace) {
  QStringList faces;
  for (const Substitution& s : kSubstitutions) {
    if (s.designed == designedFace) {
      for (const char* face : s.installed) faces << QString::fromUtf8(face);
    }
  }
  if (faces.isEmpty()) faces << QString::fromStdString(designedFace);
  for (const char* face : kChineseFallbacks) {
    if (!faces.contains(QString::fromUtf8(face))) faces << QString::fromUtf8(face);
  }
  return faces;
}

QFont ToQFont(const TFont& font) {
  QFont f;
  f.setFamilies(SubstituteFaces(font.Name));
  f.setPixelSize(font.PixelHeight());
  const TFontStyles style = font.Style;
  f.setBold(style.Has(FontStyle::Bold));
  f.setItalic(style.Has(FontStyle::Italic));
  f.setUnderline(style.Has(FontStyle::Underline));
  f.setStrikeOut(style.Has(FontStyle::StrikeOut));
  return f;
}

QColor ToQColor(TColor color) {
  const Rgb c = ToRgb(color);
  return {c.red, c.green, c.blue};
}

bool HasTraditionalChineseFace() {
  return !QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty();
}

}  // namespace numira::qt
