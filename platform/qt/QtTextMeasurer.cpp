#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QRect>

#include <climits>
#include <cstddef>
#include <string>

#include "FontMapping.h"
#include "Utf8.h"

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
  char32_t own = 0;
  std::u32string lacking;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    i += c.length;
    if (c.code < U' ') continue;
    if (primary.found && primary.raw.supportsCharacter(c.code)) {
      // A line of spaces alone is not set as one of text.
      if (own == 0 && c.code != U' ') own = c.code;
    } else if (lacking.find(c.code) == std::u32string::npos) {
      lacking += c.code;
    }
  }
  for (const auto& [known, knownLacking, height] : heights_) {
    if (known == font && knownLacking == lacking) return height;
  }
  const QString sample = (own == 0 ? QStringLiteral("H") : QString::fromUcs4(&own, 1)) +
                         QString::fromUcs4(lacking.data(), static_cast<qsizetype>(lacking.size()));
  const int height = TextHeight(ToQFont(font, sample), sample);
  heights_.emplace_back(font, lacking, height);
  return height;
}

}  // namespace numira::qt
