#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace numira::qt {
namespace {

const QString kIconFile = QStringLiteral(":/numira/numira.ico");

std::uint32_t Little(const QByteArray& data, qsizetype at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(data[at + i]);
  return value;
}

// The icon file holds one image of 16 colours with a one-bit mask. Qt would read it through its
// image-format plugins, and load every one of them to find out which reads it; this reads it
// directly. Anything else gives a null image.
QImage SixteenColourIcon(const QByteArray& file) {
  if (file.size() < 22 || Little(file, 0, 2) != 0 || Little(file, 2, 2) != 1 || Little(file, 4, 2) != 1)
    return {};
  const qsizetype at = Little(file, 18, 4);
  constexpr qsizetype kHeader = 40;
  constexpr qsizetype kPalette = 16 * 4;
  if (at + kHeader + kPalette > file.size() || Little(file, at, 4) != kHeader) return {};
  const int width = static_cast<int>(Little(file, at + 4, 4));
  const int height = static_cast<int>(Little(file, at + 8, 4)) / 2;
  if (width <= 0 || width > 256 || height <= 0 || height > 256 || Little(file, at + 14, 2) != 4 ||
      Little(file, at + 16, 4) != 0)
    return {};
  const qsizetype colourStride = (width * 4 + 31) / 32 * 4;
  const qsizetype maskStride = (width + 31) / 32 * 4;
  const qsizetype colours = at + kHeader + kPalette;
  const qsizetype mask = colours + colourStride * height;
  if (mask + maskStride * height > file.size()) return {};
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const qsizetype row = height - 1 - y;  // stored bottom row first
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (static_cast<std::uint8_t>(file[mask + row * maskStride + x / 8]) & (0x80 >> (x % 8))) {
        out[x] = 0;
        continue;
      }
      const auto pair = static_cast<std::uint8_t>(file[colours + row * colourStride + x / 2]);
      const qsizetype entry = at + kHeader + 4 * ((x % 2 == 0) ? pair >> 4 : pair & 0x0F);
      out[x] = qRgb(static_cast<std::uint8_t>(file[entry + 2]), static_cast<std::uint8_t>(file[entry + 1]),
                    static_cast<std::uint8_t>(file[entry]));
    }
  }
  return image;
}

}  // namespace

QIcon ProgramIcon() {
  // Read from the resource in place: a file device would first set up a read buffer many times
  // the icon's size.
  const QResource resource(kIconFile);
  if (resource.isValid()) {
    const QImage image = SixteenColourIcon(resource.uncompressedData());
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
  }
  return QIcon(kIconFile);
}

}  // namespace numira::qt
