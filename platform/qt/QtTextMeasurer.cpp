#include "QtTextMeasurer.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <climits>

#include "FontMapping.h"

namespace numira::qt {

TextExtent QtTextMeasurer::Measure(const TFont& font, const std::string& text, int wrapWidth) const {
  const QFontMetrics metrics(ToQFont(font));
  const QString s = QString::fromStdString(text);
  if (s.isEmpty()) return {0, metrics.height()};
  const int flags = wrapWidth > 0 ? Qt::TextWordWrap : 0;
  const QRect r =
      metrics.boundingRect(QRect(0, 0, wrapWidth > 0 ? wrapWidth : INT_MAX / 2, INT_MAX / 2), flags, s);
  return {r.width(), r.height()};
}

}  // namespace numira::qt
