/*
 * Paints a push button in answer to its custom-draw notification: the theme supplies the
 * background and content area, the model button its caption, font and colour. ThemeState turns the
 * notification's item state into a theme state. CDRF_DODEFAULT leaves the drawing to the control;
 * CDRF_SKIPDEFAULT tells it everything has been drawn.
 */
#include "ButtonPainter.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <string>

#include "FontCache.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

// The order decides when flags overlap: disabled beats pressed, pressed beats hot, and a focused
// button under the mouse is PBS_HOT, not PBS_DEFAULTED.
int ThemeState(UINT itemState, bool focused) {
  if (itemState & CDIS_DISABLED) return PBS_DISABLED;
  if (itemState & CDIS_SELECTED) return PBS_PRESSED;
  if (itemState & CDIS_HOT) return PBS_HOT;
  return focused ? PBS_DEFAULTED : PBS_NORMAL;
}

}  // namespace

LRESULT DrawButton(const NMCUSTOMDRAW& draw, const TButton& button, UINT dpi) {
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  HWND hwnd = draw.hdr.hwndFrom;
  HTHEME theme = OpenThemeData(hwnd, L"Button");
  if (theme == nullptr) return CDRF_DODEFAULT;
  const bool focused = GetFocus() == hwnd;
  const int state = ThemeState(draw.uItemState, focused);
  RECT frame = draw.rc;
  // Must come before the button's own background; the parent paints through its WM_PRINTCLIENT
  // case in FormPort.
  if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
    DrawThemeParentBackground(hwnd, draw.hdc, &frame);
  }
  DrawThemeBackground(theme, draw.hdc, BP_PUSHBUTTON, state, &frame, nullptr);
  RECT content = frame;
  GetThemeBackgroundContentRect(theme, draw.hdc, BP_PUSHBUTTON, state, &frame, &content);
  CloseThemeData(theme);

  const std::wstring caption = ToUtf16(button.Caption);
  const HGDIOBJ previous = SelectObject(draw.hdc, Fonts().Get(button.Font.InPixels(), dpi));
  const Rgb ink = ToRgb(button.Font.Color);
  SetTextColor(draw.hdc, RGB(ink.red, ink.green, ink.blue));
  SetBkMode(draw.hdc, TRANSPARENT);
  RECT text = content;
  DrawTextW(draw.hdc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The font belongs to the cache, so it is deselected here but not deleted.
  SelectObject(draw.hdc, previous);
  const auto cues = static_cast<UINT>(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0));
  if (focused && !(cues & UISF_HIDEFOCUS)) DrawFocusRect(draw.hdc, &content);
  return CDRF_SKIPDEFAULT;
}

}  // namespace numira::win32
