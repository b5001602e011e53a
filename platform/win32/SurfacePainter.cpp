/*
 * Paints one control's surface: the damaged screen area is converted to model units, composed into
 * a list of drawing operations, and these are carried out in order. Each operation holds a
 * variant, and std::visit picks the Execute overload that converts its model rectangles to screen
 * pixels and draws them. Operations that keep within their clip by themselves are drawn directly;
 * the others get a clip region for that one operation.
 */
#include "SurfacePainter.h"

#include <string>
#include <variant>
#include <vector>

#include "FontCache.h"
#include "Picture.h"
#include "SurfaceComposer.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

COLORREF ToColorRef(Rgb c) { return RGB(c.red, c.green, c.blue); }

void Execute(HDC dc, const FillRectOp& fill, const Density& density) {
  const RECT r = density.ToScreen(fill.rect);
  // ETO_OPAQUE fills with the background colour without creating a brush.
  SetBkColor(dc, ToColorRef(fill.color));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void Execute(HDC dc, const TextOp& op, const Density& density) {
  const UINT align = op.alignment == taRightJustify ? UINT{DT_RIGHT}
                     : op.alignment == taCenter     ? UINT{DT_CENTER}
                                                    : UINT{DT_LEFT};
  const HGDIOBJ previous = SelectObject(dc, Fonts().Get(op.font, density.Dpi()));
  SetTextColor(dc, ToColorRef(op.color));
  SetBkMode(dc, TRANSPARENT);
  // Box i belongs to line i of the operation, so both are walked with one index.
  const std::vector<TBounds> boxes = LineBoxes(op);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    RECT r = density.ToScreen(boxes[i]);
    const std::wstring line = ToUtf16(op.lines[i]);
    DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r,
              DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP | align);
  }
  SelectObject(dc, previous);
}

void Execute(HDC dc, const ImageOp& image, const Density& density) {
  DrawPicture(dc, image.picture, density.ToScreen(image.rect));
}

}  // namespace

void PaintSurface(HDC dc, const TWinControl& control, const Density& density, const RECT& area) {
  // The extra 1 counts the last model pixel too: if both edges convert to 5, the width is 1
  // instead of 0.
  const TBounds damage{density.ToModel(area.left), density.ToModel(area.top),
                       density.ToModel(area.right) - density.ToModel(area.left) + 1,
                       density.ToModel(area.bottom) - density.ToModel(area.top) + 1};
  // A fill changes the background colour, which the caller's own drawing may use.
  const COLORREF background = GetBkColor(dc);
  for (const DrawOp& op : ComposeSurface(control, damage)) {
    // A picture keeps its clip: scaled smoothly, its edges may blend into the pixels around it.
    if (PaintsOnlyWithin(op, op.clip, false)) {
      std::visit([&](const auto& what) { Execute(dc, what, density); }, op.what);
      continue;
    }
    const int saved = SaveDC(dc);
    const RECT clip = density.ToScreen(op.clip);
    // Intersecting can only narrow the clip the caller already set, and RestoreDC brings that one
    // back for the next operation.
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    std::visit([&](const auto& what) { Execute(dc, what, density); }, op.what);
    RestoreDC(dc, saved);
  }
  SetBkColor(dc, background);
}

}  // namespace numira::win32
