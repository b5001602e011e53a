#include "SurfacePainter.h"

#include <string>

#include "FontCache.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "Picture.h"
#include "Shape.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

COLORREF ToColorRef(TColor color) {
  const Rgb c = ToRgb(color);
  return RGB(c.red, c.green, c.blue);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // ETO_OPAQUE fills with the background colour without creating a brush.
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void PaintShape(HDC dc, const TShape& shape, const RECT& r, const Density& density) {
  const int pen = shape.Pen.Width > 0 ? std::max(1, density.ToScreen(shape.Pen.Width)) : 0;
  if (shape.Brush.Style == bsSolid) {
    Fill(dc, {r.left + pen, r.top + pen, r.right - pen, r.bottom - pen}, ToColorRef(shape.Brush.Color));
  }
  if (pen == 0) return;
  // The pen lies inside the bounds: a pen of width w fills the outer w-pixel ring.
  const COLORREF ink = ToColorRef(shape.Pen.Color);
  Fill(dc, {r.left, r.top, r.right, std::min(r.bottom, r.top + pen)}, ink);
  Fill(dc, {r.left, std::max(r.top, r.bottom - pen), r.right, r.bottom}, ink);
  Fill(dc, {r.left, r.top, std::min(r.right, r.left + pen), r.bottom}, ink);
  Fill(dc, {std::max(r.left, r.right - pen), r.top, r.right, r.bottom}, ink);
}

void DrawCaption(HDC dc, const TFont& font, const std::string& caption, RECT r, UINT flags, UINT dpi) {
  const std::wstring text = ToUtf16(caption);
  const HGDIOBJ previous = SelectObject(dc, Fonts().Get(font, dpi));
  SetTextColor(dc, ToColorRef(font.Color));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_NOPREFIX);
  SelectObject(dc, previous);
}

void PaintLabel(HDC dc, const TLabel& label, RECT r, const Density& density) {
  if (!label.Transparent && !label.ParentColor) Fill(dc, r, ToColorRef(label.Color));
  UINT flags = label.WordWrap ? UINT{DT_WORDBREAK} : UINT{DT_SINGLELINE};
  flags |= label.Alignment == taRightJustify ? UINT{DT_RIGHT}
           : label.Alignment == taCenter     ? UINT{DT_CENTER}
                                             : UINT{DT_LEFT};
  if (label.Layout != tlTop) {
    // GDI centres single lines only; wrapped text is measured and moved.
    RECT measured = r;
    const std::wstring text = ToUtf16(label.Caption);
    const HGDIOBJ previous = SelectObject(dc, Fonts().Get(label.Font, density.Dpi()));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, flags | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, previous);
    const int spare = (r.bottom - r.top) - (measured.bottom - measured.top);
    r.top += label.Layout == tlCenter ? spare / 2 : spare;
  }
  DrawCaption(dc, label.Font, label.Caption, r, flags, density.Dpi());
}

void PaintGraphic(HDC dc, const TControl& control, const RECT& r, const Density& density) {
  if (const auto* shape = dynamic_cast<const TShape*>(&control)) {
    PaintShape(dc, *shape, r, density);
  } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
    PaintLabel(dc, *label, r, density);
  } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
    DrawPicture(dc, *image, r, density.Dpi());
  }
}

void PaintBevel(HDC dc, const TPanel& panel, const Density& density) {
  if (panel.BevelOuter == bvNone) return;
  const int w = density.ToScreen(panel.Width);
  const int h = density.ToScreen(panel.Height);
  const int bw = std::max(1, density.ToScreen(panel.BevelWidth));
  const bool raised = panel.BevelOuter == bvRaised;
  const COLORREF light = RGB(255, 255, 255);
  const COLORREF dark = RGB(160, 160, 160);
  Fill(dc, {0, 0, w, bw}, raised ? light : dark);
  Fill(dc, {0, 0, bw, h}, raised ? light : dark);
  Fill(dc, {0, h - bw, w, h}, raised ? dark : light);
  Fill(dc, {w - bw, 0, w, h}, raised ? dark : light);
}

void PaintBackground(HDC dc, const TWinControl& control, const Density& density, const RECT& area) {
  const TWinControl* parent = control.Parent;
  if (control.ParentBackground && parent != nullptr) {
    const int dx = density.ToScreen(control.Left);
    const int dy = density.ToScreen(control.Top);
    POINT before;
    OffsetViewportOrgEx(dc, -dx, -dy, &before);
    const RECT inParent{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
    PaintSurface(dc, *parent, density, inParent);
    SetViewportOrgEx(dc, before.x, before.y, nullptr);
  } else {
    const TBounds client = control.ClientRect();
    Fill(dc, {0, 0, density.ToScreen(client.Right()), density.ToScreen(client.Bottom())},
         ToColorRef(control.Color));
  }
}

}  // namespace

void PaintSurface(HDC dc, const TWinControl& control, const Density& density, const RECT& area) {
  PaintBackground(dc, control, density, area);
  if (const auto* panel = dynamic_cast<const TPanel*>(&control)) {
    PaintBevel(dc, *panel, density);
    if (!panel->Caption.Value().empty()) {
      DrawCaption(dc, panel->Font, panel->Caption,
                  {0, 0, density.ToScreen(panel->Width), density.ToScreen(panel->Height)},
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, density.Dpi());
    }
  }
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = *control.Controls(i);
    if (child.IsWindowed() || !child.Visible) continue;
    const RECT r = density.ToScreen(child.BoundsRect());
    RECT visible;
    if (!IntersectRect(&visible, &r, &area)) continue;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    PaintGraphic(dc, child, r, density);
    RestoreDC(dc, saved);
  }
}

}  // namespace numira::win32
