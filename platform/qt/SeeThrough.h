#pragma once

#include <QImage>

#include <algorithm>

namespace numira::qt {

// Makes every pixel of the picture's bottom-left colour see-through. Shared by the painter and by
// the build step that stores pictures ready to draw, so both agree on what see-through means.
inline QImage WithoutSeeThroughColour(QImage image) {
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb clear = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::replace(line, line + image.width(), clear, qRgba(0, 0, 0, 0));
  }
  return image;
}

}  // namespace numira::qt
