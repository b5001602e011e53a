#include "SurfacePainter.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "FontMapping.h"
#include "Pictures.h"
#include "SurfaceComposer.h"

namespace numira::qt {
namespace {

int TextFlags(const TextOp& text) {
  int flags = text.alignment == taRightJustify ? Qt::AlignRight
              : text.alignment == taCenter     ? Qt::AlignHCenter
                                               : Qt::AlignLeft;
  flags |= text.layout == tlCenter   ? Qt::AlignVCenter
           : text.layout == tlBottom ? Qt::AlignBottom
                                     : Qt::AlignTop;
  return flags;
}

// Scaled pictures, kept per size and density for as long as the application object lives.
class PictureCache final : public QObject {
 public:
  static PictureCache& Instance() {
    static QPointer<PictureCache> cache;
    if (cache == nullptr) cache = new PictureCache(QCoreApplication::instance());
    return *cache;
  }

  QPixmap Scaled(const std::string& name, const QSize& size, qreal dpr) {
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(QString::fromStdString(name))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(dpr);
    if (auto it = pixmaps_.constFind(key); it != pixmaps_.cend()) return *it;
    const QSize drawn = size * dpr;
    // A copy the build made at this size is what Qt's smooth scaling of the largest would give.
    const PreparedPicture* exact = FindPicture(name, drawn.width(), drawn.height());
    const PreparedPicture* picture = exact != nullptr ? exact : FindPicture(name);
    if (picture == nullptr) return {};
    // Used in place: the prepared bytes are Qt's premultiplied ARGB32 on a little-endian machine.
    const QImage source(picture->pixels, picture->width, picture->height, picture->width * 4,
                        QImage::Format_ARGB32_Premultiplied);
    QPixmap scaled = QPixmap::fromImage(
        exact != nullptr ? source : source.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(dpr);
    pixmaps_.insert(key, scaled);
    return scaled;
  }

 private:
  using QObject::QObject;
  QHash<QString, QPixmap> pixmaps_;
};

void Execute(QPainter& p, const FillRectOp& fill) { p.fillRect(ToQRect(fill.rect), ToQColor(fill.color)); }

void Execute(QPainter& p, const TextOp& text) {
  // The core's lines, one below the other at Qt's own line height, which is the core's.
  QStringList lines;
  for (const std::string& line : text.lines) lines.append(QString::fromStdString(line));
  const QString joined = lines.join(QLatin1Char('\n'));
  // A font set anew is looked up anew in Qt's font cache at the next text drawn with it.
  if (const QFont font = ToQFont(text.font, joined); p.font() != font) p.setFont(font);
  p.setPen(ToQColor(text.color));
  p.drawText(ToQRect(text.rect), TextFlags(text), joined);
}

void Execute(QPainter& p, const ImageOp& image) {
  const QRect target = ToQRect(image.rect);
  p.drawPixmap(target.topLeft(), PictureCache::Instance().Scaled(image.picture, target.size(),
                                                                 p.device()->devicePixelRatioF()));
}

}  // namespace

QRegion ToQRegion(const std::vector<TBounds>& area) {
  QRegion region;
  for (const TBounds& r : area) region += ToQRect(r);
  return region;
}

void ExecuteDrawing(QPainter& painter, const DrawOps& ops) {
  // An operation whose clip holds all that the painter clips to already needs no clip of its own: a
  // surface drawn as a region is clipped to itself, as its caption's clip is.
  const QRect painterClip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
  const TBounds clipped{painterClip.x(), painterClip.y(), painterClip.width(), painterClip.height()};
  for (const DrawOp& op : ops) {
    // A picture keeps its clip: scaled smoothly, its edges may blend into the pixels around it.
    if (PaintsOnlyWithin(op, op.clip, false) || (!painterClip.isEmpty() && op.clip.Contains(clipped))) {
      std::visit([&](const auto& what) { Execute(painter, what); }, op.what);
      continue;
    }
    painter.save();
    painter.setClipRect(ToQRect(op.clip), Qt::IntersectClip);
    std::visit([&](const auto& what) { Execute(painter, what); }, op.what);
    painter.restore();
  }
}

namespace {

TBounds Damage(const QPainter& painter, const TWinControl& control) {
  const QRect clip =
      painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : ToQRect(SurfaceRect(control));
  return {clip.x(), clip.y(), clip.width(), clip.height()};
}

}  // namespace

void PaintSurface(QPainter& painter, const TWinControl& control) {
  ExecuteDrawing(painter, ComposeSurface(control, Damage(painter, control)));
}

void PaintSurfaceOverParent(QPainter& painter, const TWinControl& control) {
  ExecuteDrawing(painter, ComposeSurfaceOverParent(control, Damage(painter, control)));
}

}  // namespace numira::qt
