/*
 * Draws panels and the graphic controls on them with a QPainter, reading straight from the control
 * model. PaintSurface lays down the background, then bevel and caption, then the visible children
 * without a window, in index order so that later ones cover earlier ones. A surface that shows its
 * parent's background calls PaintSurface on the parent, so painting climbs until a control fills
 * its own colour. Scaled pictures are the only state kept from one call to the next.
 */
#include "ControlPainter.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FontMapping.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "SeeThrough.h"
#include "Shape.h"

namespace numira::qt {
namespace {

// The pen lies inside the bounds: a pen of width w fills the outer w-pixel ring.
void PaintShape(QPainter& p, const TShape& shape) {
  const QRect r(0, 0, shape.Width, shape.Height);
  const int pen = shape.Pen.Width;
  // A 100x60 shape with a pen of 2 fills 96x56 pixels starting at (2, 2); any style but solid
  // leaves what lies beneath visible.
  if (shape.Brush.Style == bsSolid) p.fillRect(r.adjusted(pen, pen, -pen, -pen), ToQColor(shape.Brush.Color));
  if (pen <= 0) return;
  const QColor ink = ToQColor(shape.Pen.Color);
  const int w = r.width();
  const int h = r.height();
  // The bars are clamped to the bounds: a pen of 5 on a height of 3 draws bars 3 high, both at y
  // 0.
  p.fillRect(QRect(0, 0, w, std::min(pen, h)), ink);
  p.fillRect(QRect(0, std::max(0, h - pen), w, std::min(pen, h)), ink);
  p.fillRect(QRect(0, 0, std::min(pen, w), h), ink);
  p.fillRect(QRect(std::max(0, w - pen), 0, std::min(pen, w), h), ink);
}

int TextFlags(TAlignment alignment, TTextLayout layout, bool wrap) {
  // On a single line Qt turns line breaks in the caption into spaces.
  int flags = wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  flags |= alignment == taRightJustify ? Qt::AlignRight
           : alignment == taCenter     ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
  flags |= layout == tlCenter ? Qt::AlignVCenter : layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  return flags;
}

void PaintLabel(QPainter& p, const TLabel& label) {
  const QRect r(0, 0, label.Width, label.Height);
  if (!label.Transparent && !label.ParentColor) p.fillRect(r, ToQColor(label.Color));
  p.setFont(ToQFont(label.Font));
  p.setPen(ToQColor(label.Font.Color));
  p.drawText(r, TextFlags(label.Alignment, label.Layout, label.WordWrap),
             QString::fromStdString(label.Caption));
}

// The build stores a see-through picture beside the original as "<name>.keyed": premultiplied
// pixels with the see-through colour already out, used in place without decoding or copying.
QImage PreparedPicture(const std::string& resource) {
  const QResource prepared(QString::fromStdString(resource) + QStringLiteral(".keyed"));
  constexpr qint64 kHeader = 16;
  // The size is checked before the marker is compared, so a short resource is not read past its
  // end. A null result sends ScaledPicture to the original picture.
  if (!prepared.isValid() || prepared.compressionAlgorithm() != QResource::NoCompression ||
      prepared.size() < kHeader || std::memcmp(prepared.data(), "NUMIRAPX", 8) != 0) {
    return {};
  }
  // Copied rather than cast, since resource bytes promise no alignment for 32-bit reads.
  std::uint32_t size[2];
  std::memcpy(size, prepared.data() + 8, sizeof size);
  const auto w = static_cast<int>(size[0]);
  const auto h = static_cast<int>(size[1]);
  // Widened to 64 bits before multiplying; 200x100 pixels need exactly 16 + 80000 bytes.
  if (prepared.size() != kHeader + static_cast<qint64>(w) * h * 4) return {};
  // The image borrows these bytes, so the resource must stay registered while it is in use.
  return QImage(prepared.data() + kHeader, w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
}

// The picture scaled once per size and density, its see-through colour already taken out.
QPixmap ScaledPicture(const TImage& image, const QSize& size, qreal dpr) {
  static QHash<QString, QPixmap> cache;
  const TPicture& picture = image.Picture;
  // Every input that changes the pixels belongs in the key: a transparent picture at 64x48 and
  // density 1.5 ends in "|64x48|1.5|1".
  const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                          .arg(QString::fromStdString(picture.resource))
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dpr)
                          .arg(image.Transparent ? 1 : 0);
  if (auto it = cache.constFind(key); it != cache.cend()) return *it;
  QImage source = image.Transparent ? PreparedPicture(picture.resource) : QImage();
  if (source.isNull()) source = QImage(QString::fromStdString(picture.resource));
  // A failed load is not cached, so the next paint tries again.
  if (source.isNull()) return {};
  // The premultiplied format marks a prepared picture, which skips this step.
  if (image.Transparent && source.format() != QImage::Format_ARGB32_Premultiplied) {
    source = WithoutSeeThroughColour(source);
  }
  // Scaled to device pixels, 96x72 for 64x48 at 1.5; the ratio set below makes it draw at 64x48
  // again.
  QPixmap scaled =
      QPixmap::fromImage(source.scaled(size * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  scaled.setDevicePixelRatio(dpr);
  cache.insert(key, scaled);
  return scaled;
}

void PaintImage(QPainter& p, const TImage& image) {
  const QRect target = ToQRect(image.PictureRect());
  if (target.isEmpty()) return;
  const QPixmap pixmap = ScaledPicture(image, target.size(), p.device()->devicePixelRatioF());
  p.drawPixmap(target.topLeft(), pixmap);
}

void PaintGraphic(QPainter& p, const TControl& control) {
  if (const auto* shape = dynamic_cast<const TShape*>(&control)) {
    PaintShape(p, *shape);
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    PaintLabel(p, *label);
  } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
    PaintImage(p, *image);
  }
}

void PaintBevel(QPainter& p, const TPanel& panel) {
  if (panel.BevelOuter == bvNone) return;
  const int w = panel.Width;
  const int h = panel.Height;
  const QColor light(255, 255, 255);
  const QColor dark(160, 160, 160);
  const bool raised = panel.BevelOuter == bvRaised;
  const int bw = panel.BevelWidth;
  p.fillRect(QRect(0, 0, w, bw), raised ? light : dark);
  p.fillRect(QRect(0, 0, bw, h), raised ? light : dark);
  // Drawn after the top and left strips, so the corners they share take the bottom and right
  // colour.
  p.fillRect(QRect(0, h - bw, w, bw), raised ? dark : light);
  p.fillRect(QRect(w - bw, 0, bw, h), raised ? dark : light);
}

void PaintBackground(QPainter& p, const TWinControl& control) {
  const TWinControl* parent = control.Parent;
  if (control.ParentBackground && parent != nullptr) {
    p.save();
    // For a control at (30, 20), the parent's pixel (30, 20) lands on its own (0, 0).
    p.translate(-control.Left, -control.Top);
    PaintSurface(p, *parent);
    p.restore();
  } else {
    p.fillRect(QRect(0, 0, control.ClientRect().Right(), control.ClientRect().Bottom()),
               ToQColor(control.Color));
  }
}

}  // namespace

void PaintSurface(QPainter& painter, const TWinControl& control) {
  PaintBackground(painter, control);
  if (const auto* panel = dynamic_cast<const TPanel*>(&control)) {
    PaintBevel(painter, *panel);
    const std::string& caption = panel->Caption;
    if (!caption.empty()) {
      painter.setFont(ToQFont(panel->Font));
      painter.setPen(ToQColor(panel->Font.Color));
      painter.drawText(QRect(0, 0, panel->Width, panel->Height), Qt::AlignCenter,
                       QString::fromStdString(caption));
    }
  }
  // In the painter's current coordinates, like the children's bounds, and rounded outwards. An
  // invalid rectangle means no child is skipped.
  const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = *control.Controls(i);
    if (child.IsWindowed() || !child.Visible) continue;
    const QRect area = ToQRect(child.BoundsRect());
    if (clip.isValid() && !clip.intersects(area)) continue;
    painter.save();
    // Moved first, because the clip is given in the child's own coordinates; intersecting keeps
    // the caller's clip in force.
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()), Qt::IntersectClip);
    PaintGraphic(painter, child);
    painter.restore();
  }
}

QRegion CoveredRegion(const TControl& graphic, const TBounds& bounds) {
  const QRect outer = ToQRect(bounds);
  const auto* shape = dynamic_cast<const TShape*>(&graphic);
  if (shape == nullptr || shape->Brush.Style != bsClear) return outer;
  const int pen = shape->Pen.Width;
  // A pen of 0 leaves an empty region; one too thick to leave a hole covers the whole bounds.
  return QRegion(outer).subtracted(outer.adjusted(pen, pen, -pen, -pen));
}

}  // namespace numira::qt
