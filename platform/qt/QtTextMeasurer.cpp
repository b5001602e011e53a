#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <climits>

#include "FontMapping.h"

namespace numira::qt {

int QtTextMeasurer::LineWidth(const FontSpec& font, std::string_view line) const {
  const QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  if (s.isEmpty()) return 0;
  return QFontMetrics(ToQFont(font)).boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, s).width();
}

// Qt sets lines a whole number of pixels apart: one line's height, rounded up. The sample has a
// Chinese character, whose face may be another, taller one.
int QtTextMeasurer::LineHeight(const FontSpec& font) const {
  for (const auto& [known, height] : heights_) {
    if (known == font) return height;
  }
  const int height = QFontMetrics(ToQFont(font))
                         .boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), 0, QStringLiteral("Hg國"))
                         .height();
  heights_.emplace_back(font, height);
  return height;
}

}  // namespace numira::qt
