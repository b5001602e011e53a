#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QRect>

#include <climits>

#include "FontMapping.h"

namespace numira::qt {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int TextHeight(const QFont& font, const QString& text) {
  return QFontMetrics(font).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, text).height();
}

}  // namespace

int QtTextMeasurer::LineWidth(const FontSpec& font, std::string_view line) const {
  const QString s = ToQString(line);
  if (s.isEmpty()) return 0;
  return QFontMetrics(ToQFont(font, s)).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, s).width();
}

int QtTextMeasurer::LineHeight(const FontSpec& font) const { return TextLineHeight(font, "國"); }

// Qt sets lines a whole number of pixels apart: one line's height, rounded up, which is the
// tallest of the faces its characters are drawn in. The primary face always counts, whichever of
// its characters stands for it; each character it lacks brings the face Qt falls back to for it.
// Asking Qt only for those keeps it from loading fallback faces for a text that needs none, and a
// character of the text itself for the primary face is one whose glyph is drawn anyway.
int QtTextMeasurer::TextLineHeight(const FontSpec& font, std::string_view text) const {
  const PrimaryFace& primary = PrimaryFaceOf(font);
  QString own;
  QString lacking;
  for (const char32_t c : ToQString(text).toUcs4()) {
    if (c < U' ') continue;
    const QString character = QString::fromUcs4(&c, 1);
    if (primary.found && primary.raw.supportsCharacter(c)) {
      // A line of spaces alone is not set as one of text.
      if (own.isEmpty() && c != U' ') own = character;
    } else if (!lacking.contains(character)) {
      lacking += character;
    }
  }
  for (const auto& [known, knownLacking, height] : heights_) {
    if (known == font && knownLacking == lacking) return height;
  }
  const QString sample = (own.isEmpty() ? QStringLiteral("H") : own) + lacking;
  const int height = TextHeight(ToQFont(font, sample), sample);
  heights_.emplace_back(font, lacking, height);
  return height;
}

}  // namespace numira::qt
