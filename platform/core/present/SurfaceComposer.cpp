/*
 * Turns a windowed control into a list of drawing operations in painting order, without drawing
 * anything itself. Compose lays down the background, then a panel's bevel and caption, then the
 * graphic children. For a parent-background control it calls itself on the parent, so a chain of
 * such panels reaches back to the first ancestor that fills its own colour. The two public entry
 * points differ only in whether that parent surface counts as drawn already. LineBoxes works on a
 * finished text operation and places its lines.
 */
#include "SurfaceComposer.h"

#include <algorithm>

#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "Pictures.h"
#include "Shape.h"
#include "TextMeasurer.h"

namespace numira {
namespace {

// A bevel's edges, as the platform draws a one-colour panel edge.
constexpr Rgb kBevelLight{255, 255, 255};
constexpr Rgb kBevelDark{160, 160, 160};

// An empty rectangle adds no operation, so a 10 by 10 shape with a pen of 5, which leaves the
// brush 0 by 0, needs no test of its own.
void Fill(DrawOps& ops, const TBounds& clip, const TBounds& rect, Rgb color) {
  if (!rect.IsEmpty()) ops.push_back({clip, FillRectOp{rect, color}});
}

// The pen lies inside the bounds: a pen of width w fills the outer w-pixel ring, and the brush
// what is left inside it.
void ComposeShape(DrawOps& ops, const TShape& shape, const TBounds& at) {
  const int pen = shape.Pen.Width;
  const int w = at.width;
  const int h = at.height;
  if (shape.Brush.Style == bsSolid) {
    Fill(ops, at, {at.left + pen, at.top + pen, w - 2 * pen, h - 2 * pen}, ToRgb(shape.Brush.Color));
  }
  if (pen <= 0) return;
  const Rgb ink = ToRgb(shape.Pen.Color);
  // The min and max hold the strips inside the bounds when the pen is thicker than the shape:
  // height 4 with a pen of 6 gives strips 4 high that start at the top.
  Fill(ops, at, {at.left, at.top, w, std::min(pen, h)}, ink);
  Fill(ops, at, {at.left, at.top + std::max(0, h - pen), w, std::min(pen, h)}, ink);
  Fill(ops, at, {at.left, at.top, std::min(pen, w), h}, ink);
  Fill(ops, at, {at.left + std::max(0, w - pen), at.top, std::min(pen, w), h}, ink);
}

void ComposeLabel(DrawOps& ops, const TLabel& label, const TBounds& at) {
  if (!label.Transparent && label.FillsBackground) Fill(ops, at, at, ToRgb(label.Color));
  const FontSpec font = label.Font.InPixels();
  TextBlock text = label.Lines(label.WordWrap ? at.width : 0);
  ops.push_back({at, TextOp{at, std::move(text.lines), text.lineHeight, font, ToRgb(label.Font.Color),
                            label.Alignment, label.Layout}});
}

void ComposeImage(DrawOps& ops, const TImage& image, const TBounds& at) {
  const TBounds rect = image.PictureRect().Translated(at.left, at.top);
  const TPicture& picture = image.Picture;
  if (rect.IsEmpty()) return;
  // The prepared picture has its see-through colour out; an opaque one gets it back beneath.
  if (!image.Transparent) {
    // An unknown picture name gets no fill beneath, but the image operation is added all the same.
    if (const PreparedPicture* prepared = FindPicture(picture.name))
      Fill(ops, at, rect, prepared->seeThrough);
  }
  ops.push_back({at, ImageOp{rect, picture.name}});
}

// A graphic control of any class not named here adds no operation.
void ComposeGraphic(DrawOps& ops, const TControl& control) {
  const TBounds at = control.BoundsRect();
  if (const auto* shape = dynamic_cast<const TShape*>(&control)) {
    ComposeShape(ops, *shape, at);
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    ComposeLabel(ops, *label, at);
  } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
    ComposeImage(ops, *image, at);
  }
}

void ComposeBevel(DrawOps& ops, const TPanel& panel, const TBounds& surface) {
  if (panel.BevelOuter == bvNone) return;
  const int w = surface.width;
  const int h = surface.height;
  const bool raised = panel.BevelOuter == bvRaised;
  const Rgb topLeft = raised ? kBevelLight : kBevelDark;
  const Rgb bottomRight = raised ? kBevelDark : kBevelLight;
  const int bw = panel.BevelWidth;
  // Later strips paint over earlier ones, so the top-right and bottom-left corners end in the
  // bottom and right colour.
  Fill(ops, surface, {0, 0, w, bw}, topLeft);
  Fill(ops, surface, {0, 0, bw, h}, topLeft);
  Fill(ops, surface, {0, h - bw, w, bw}, bottomRight);
  Fill(ops, surface, {w - bw, 0, bw, h}, bottomRight);
}

DrawOps Compose(const TWinControl& control, const TBounds& damage, bool parentDrawn);

// A parent-background control shows what its parent paints on its own surface (colour and
// graphic controls, not windowed siblings), shifted into the child's coordinates.
void ComposeParentSurface(DrawOps& ops, const TWinControl& control, const TBounds& damage) {
  const int dx = control.Left;
  const int dy = control.Top;
  // Damage goes into the parent's coordinates and the operations come back into the child's. For a
  // child at (10, 20), damage at (0, 0) asks the parent for (10, 20), and a rectangle found there
  // returns to (0, 0). Clip and rectangle must shift together, or the drawing would be cut in the
  // wrong place.
  for (DrawOp op : Compose(*control.Parent, damage.Translated(dx, dy), false)) {
    op.clip = op.clip.Translated(-dx, -dy);
    std::visit([&](auto& what) { what.rect = what.rect.Translated(-dx, -dy); }, op.what);
    ops.push_back(std::move(op));
  }
}

DrawOps Compose(const TWinControl& control, const TBounds& damage, bool parentDrawn) {
  DrawOps ops;
  const TBounds surface = SurfaceRect(control);
  // Without a parent there is nothing to show through, so such a control fills its own colour even
  // with ParentBackground set.
  if (!control.ParentBackground || control.Parent == nullptr) {
    Fill(ops, surface, surface, ToRgb(control.Color));
  } else if (!parentDrawn) {
    ComposeParentSurface(ops, control, damage);
  }
  if (const auto* panel = dynamic_cast<const TPanel*>(&control)) {
    ComposeBevel(ops, *panel, surface);
    if (!panel->Caption.Value().empty()) {
      const FontSpec font = panel->Font.InPixels();
      TextBlock text = BreakText(font, panel->Caption.Value(), 0);
      ops.push_back({surface, TextOp{surface, std::move(text.lines), text.lineHeight, font,
                                     ToRgb(panel->Font.Color), taCenter, tlCenter}});
    }
  }
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = *control.Controls(i);
    // Damage filters only the graphic children; the control's own fill, bevel and caption are
    // added whatever the damage is.
    if (child.IsWindowed() || !child.Visible || !damage.Intersects(child.BoundsRect())) continue;
    ComposeGraphic(ops, child);
  }
  return ops;
}

}  // namespace

DrawOps ComposeSurface(const TWinControl& control, const TBounds& damage) {
  return Compose(control, damage, false);
}

DrawOps ComposeSurfaceOverParent(const TWinControl& control, const TBounds& damage) {
  return Compose(control, damage, true);
}

std::vector<TBounds> LineBoxes(const TextOp& text) {
  // Negative when the lines are taller than the rectangle: two lines of 16 in a height of 20 leave
  // -12, so centred text starts 6 above the top.
  const int spare = text.rect.height - static_cast<int>(text.lines.size()) * text.lineHeight;
  const int top = text.rect.top + (text.layout == tlCenter ? spare / 2 : text.layout == tlBottom ? spare : 0);
  std::vector<TBounds> boxes;
  for (std::size_t i = 0; i < text.lines.size(); ++i)
    boxes.push_back(
        {text.rect.left, top + static_cast<int>(i) * text.lineHeight, text.rect.width, text.lineHeight});
  return boxes;
}

}  // namespace numira
