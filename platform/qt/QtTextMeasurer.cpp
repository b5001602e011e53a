#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QRect>

#include <climits>

#include "FontMapping.h"

namespace numira::qt {

const QtTextMeasurer::Face& QtTextMeasurer::FaceOf(const FontSpec& font) const {
  for (const Face& face : faces_) {
    if (face.spec == font) return face;
  }
  const QFont qfont = ToQFont(font);
  return faces_.emplace_back(Face{font, qfont, QRawFont::fromFont(qfont)});
}

int QtTextMeasurer::LineWidth(const FontSpec& font, std::string_view line) const {
  const QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  if (s.isEmpty()) return 0;
  return QFontMetrics(FaceOf(font).font).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, s).width();
}

int QtTextMeasurer::LineHeight(const FontSpec& font) const { return TextLineHeight(font, "國"); }

// Qt sets lines a whole number of pixels apart: one line's height, rounded up, which is the
// tallest of the faces its characters are drawn in. "Hg" stands for the primary face; each
// character it lacks brings the face Qt falls back to for it. Asking Qt only for those keeps it
// from loading fallback faces for a text that needs none.
int QtTextMeasurer::TextLineHeight(const FontSpec& font, std::string_view text) const {
  const Face& face = FaceOf(font);
  QString sample = QStringLiteral("Hg");
  for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
    if (c < U' ' || face.primary.supportsCharacter(c)) continue;
    const QString character = QString::fromUcs4(&c, 1);
    if (!sample.contains(character)) sample += character;
  }
  for (const auto& [known, knownSample, height] : heights_) {
    if (known == font && knownSample == sample) return height;
  }
  const int height =
      QFontMetrics(face.font).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, sample).height();
  heights_.emplace_back(font, sample, height);
  return height;
}

}  // namespace numira::qt
