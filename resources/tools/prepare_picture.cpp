// Build-time step: stores a see-through picture ready to draw, as premultiplied 32-bit pixels with
// the colour of its bottom-left pixel taken out, so that start-up neither decodes nor converts it.
// Layout: the eight bytes "NUMIRAPX", width and height as 32-bit integers, then the rows.
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

#include "SeeThrough.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prepare_picture PICTURE OUTPUT\n");
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "prepare_picture: cannot read %s\n", argv[1]);
    return 1;
  }
  image = numira::qt::WithoutSeeThroughColour(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "prepare_picture: cannot write %s\n", argv[2]);
    return 1;
  }
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height())};
  out.write("NUMIRAPX", 8);
  out.write(reinterpret_cast<const char*>(size), sizeof size);
  for (int y = 0; y < image.height(); ++y) {
    out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  }
  return out.error() == QFileDevice::NoError ? 0 : 1;
}
