/*
 * Keeps a form and its controls matched to Win32 windows in both directions. Changes in the model
 * come in through the observer calls and become window creation, placement, styles or repaints;
 * window messages enter at WindowProc, pass through Handle and end in mouse, paint, click or
 * form-level calls on the model. The two maps, windows_ and controls_, tie both sides together and
 * have to change in step: a window missing from controls_ gets only default handling. Entries are
 * made after a window exists and dropped before a removed control's window is destroyed.
 */
#include "FormWindow.h"

#include <windowsx.h>

#include <algorithm>

#include "Button.h"
#include "ButtonPainter.h"
#include "Failure.h"
#include "FirstPlacement.h"
#include "FontCache.h"
#include "KeyboardFocus.h"
#include "Label.h"
#include "RepaintReach.h"
#include "SurfacePainter.h"
#include "SurfaceRect.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

constexpr const wchar_t* kFormClass = L"NumiraForm";
constexpr const wchar_t* kSurfaceClass = L"NumiraSurface";
// Posted to the form so that a handler's run of property changes repaints once.
constexpr UINT kFlushGraphics = WM_APP + 1;

// A borderless form returns early, so its border icons have no effect. A bsSizeable form with
// biSystemMenu and biMinimize gets the caption, thick frame, system menu and minimize box, but no
// maximize box. WS_VISIBLE is not among the bits, so ApplyFrame has to carry it over itself.
DWORD FormStyle(const TForm& form) {
  DWORD style = WS_CLIPCHILDREN;
  if (form.BorderStyle == bsNone) return style | WS_POPUP;
  style |= WS_OVERLAPPED | WS_CAPTION;
  if (form.BorderStyle == bsSizeable) style |= WS_THICKFRAME;
  const TBorderIcons icons = form.BorderIcons;
  if (icons & biSystemMenu) style |= WS_SYSMENU;
  if (icons & biMinimize) style |= WS_MINIMIZEBOX;
  if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
  return style;
}

TShiftState ShiftOf(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Add(ShiftFlag::Shift);
  // The key flags of a mouse message have no bit for Alt, so its state is read from the keyboard;
  // a negative value means the key is down.
  if (GetKeyState(VK_MENU) < 0) s.Add(ShiftFlag::Alt);
  if (keys & MK_CONTROL) s.Add(ShiftFlag::Ctrl);
  if (keys & MK_LBUTTON) s.Add(ShiftFlag::Left);
  if (keys & MK_RBUTTON) s.Add(ShiftFlag::Right);
  if (keys & MK_MBUTTON) s.Add(ShiftFlag::Middle);
  return s;
}

// An invalid handle leaves the id at 0, which does not match the running process, so the answer is
// then false.
bool SameProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

}  // namespace

// One structure serves both classes: the surface class is registered first, without an icon, then
// the icon and name are changed for the form. Either failure gives false.
bool FormWindow::RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A double click's second press arrives as its own message, which is no click.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = kSurfaceClass;
  if (RegisterClassExW(&windowClass) == 0) return false;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.lpszClassName = kFormClass;
  return RegisterClassExW(&windowClass) != 0;
}

// The window starts with no size because its density can be read only once it exists. From there
// the order matters: the maps are filled, the density is read, text is measured at it, and only
// then is the outer size set. Messages sent during creation find empty maps and get default
// handling.
FormWindow::FormWindow(TForm& form, GdiTextMeasurer& measurer) : form_(form), measurer_(measurer) {
  form_.SetObserver(this);
  const std::wstring caption = ToUtf16(form_.Caption);
  form_hwnd_ = CreateWindowExW(0, kFormClass, caption.c_str(), FormStyle(form_), CW_USEDEFAULT, CW_USEDEFAULT,
                               0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  // The caller says so and ends; nothing could be shown.
  if (form_hwnd_ == nullptr) return;
  windows_[&form_] = form_hwnd_;
  controls_[form_hwnd_] = &form_;
  mice_[form_hwnd_] = std::make_unique<SurfaceMouse>(form_);
  density_ = Density(WindowDpi(form_hwnd_));
  MeasureTextAt(density_.Dpi());
  ApplyFormSize();
  // Windows knows the frame before the window shows, so the form's outer size is right at once.
  ReportFrame();
  // Children come last because CreatePeers looks up the parent's window in windows_ and scales
  // bounds by density_.
  for (int i = 0; i < form_.ControlCount(); ++i) CreatePeers(*form_.Controls(i));
}

// The form is told to drop its observer only while it still exists. The window may already be gone
// after an ordinary close, hence the IsWindow test.
FormWindow::~FormWindow() {
  if (!formGone_) form_.SetObserver(nullptr);
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
}

void FormWindow::FormDestroyed() {
  // Every control has left already; with the maps empty no message reaches the model again.
  formGone_ = true;
  windows_.clear();
  controls_.clear();
  // WM_DESTROY now finds no control for the window, so HandleForm is not reached and WindowClosed
  // is not called on a form that is going away.
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
}

TControl* FormWindow::ControlOf(HWND hwnd) const {
  const auto it = controls_.find(hwnd);
  return it != controls_.end() ? it->second : nullptr;
}

HWND FormWindow::WindowOf(const TControl& control) const {
  const auto it = windows_.find(&control);
  return it != windows_.end() ? it->second : nullptr;
}

// The window is moved to its first place while still hidden, and the position Windows really gave
// it is read back into the form before the show.
void FormWindow::Show() {
  const TPoint at = FirstPlacement(form_);
  const MonitorMap monitors = DesktopMonitors();
  const TPoint screen = monitors.ToScreen(FrameOnDesktop({at.x, at.y, form_.Width, form_.Height}, monitors));
  SetWindowPos(form_hwnd_, nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ReportPosition();
  form_.Visible.Store(true);
  ShowWindow(form_hwnd_, SW_SHOW);
  // Showing the window usually activates it, and the WM_ACTIVATE handler then places the first
  // focus and sets this flag. This branch covers a show that did not activate the window.
  if (!focusPlaced_) {
    focusPlaced_ = true;
    FocusFirstTabStop();
  }
  if (activation_.Shown(true)) ActivateForm();
  UpdateWindow(form_hwnd_);
}

// Creates windows from the parent down, since a child window needs its parent's handle. A control
// without a window is only tracked for repaints and gets no entry in either map, which is why the
// entries of controls_ can be cast to TWinControl. The control's Parent must be set and have a
// window.
void FormWindow::CreatePeers(TControl& control) {
  if (!control.IsWindowed()) {
    repaints_.Track(control);
    return;
  }
  HWND parent = WindowOf(*static_cast<TWinControl*>(control.Parent));
  const RECT r = density_.ToScreen(control.BoundsRect());
  const DWORD shown = control.Visible ? WS_VISIBLE : 0;
  HWND peer = nullptr;
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    const std::wstring caption = ToUtf16(button->Caption);
    const DWORD tabStop = button->TabStop ? WS_TABSTOP : 0;
    peer = CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON | tabStop | shown, r.left,
        r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(peer, WM_SETFONT,
                 reinterpret_cast<WPARAM>(Fonts().Get(button->Font.InPixels(), density_.Dpi())), FALSE);
  } else {
    peer = CreateWindowExW(0, kSurfaceClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | shown,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                           GetModuleHandleW(nullptr), this);
    // Only surfaces get a SurfaceMouse. A button's window runs the system's own procedure, and its
    // clicks arrive at the parent as WM_COMMAND.
    if (peer != nullptr) mice_[peer] = std::make_unique<SurfaceMouse>(static_cast<TWinControl&>(control));
  }
  if (peer == nullptr) Fail(L"Numira cannot go on: Windows would not create a window.");
  // Windows puts a new child window below its siblings; the model puts it on top.
  SetWindowPos(peer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  windows_[&control] = peer;
  controls_[peer] = &control;
  auto& windowed = static_cast<TWinControl&>(control);
  // As a new window goes on top of its siblings, creating them in index order leaves the highest
  // index topmost.
  for (int i = 0; i < windowed.ControlCount(); ++i) CreatePeers(*windowed.Controls(i));
}

// Drops a window and its descendants from the maps. It must run before DestroyWindow: IsChild
// needs the windows alive, and messages sent during destruction must no longer find their
// controls.
void FormWindow::ForgetPeers(HWND gone) {
  for (auto it = controls_.begin(); it != controls_.end();) {
    if (it->first == gone || IsChild(gone, it->first)) {
      windows_.erase(it->second);
      formMouse_.Forget(*it->second);
      if (const auto mouse = mice_.find(it->first); mouse != mice_.end()) {
        // The SurfaceMouse is set aside, not deleted, because the removal may come from a handler
        // that this very object is running. HandleForm frees it when it handles kFlushGraphics.
        retiredMice_.push_back(std::move(mouse->second));
        mice_.erase(mouse);
      }
      // Erasing returns the next entry, so the loop advances here and must not increment as well.
      it = controls_.erase(it);
    } else {
      ++it;
    }
  }
}

void FormWindow::ControlInserted(TControl& control) {
  // Without a window for the parent there is nothing to attach to. CreatePeers walks whole
  // subtrees, so the control gets its window when that of an ancestor is created.
  if (WindowOf(*static_cast<TWinControl*>(control.Parent)) == nullptr) return;
  CreatePeers(control);
  if (!control.IsWindowed()) MarkGraphicDirty(control);
}

// A control without a window leaves only an area of its parent to repaint. For one with a window
// the order counts: the focus test looks the focused window up in controls_, so it precedes
// ForgetPeers, which in turn precedes DestroyWindow.
void FormWindow::ControlRemoved(TControl& control) {
  formMouse_.Forget(control);
  const TWinControl* parent = control.Parent;
  if (repaints_.Tracks(control)) {
    const std::vector<TBounds> area = repaints_.Removed(control);
    if (parent != nullptr) {
      for (const TBounds& part : area) InvalidateSurface(*parent, part);
    }
    return;
  }
  HWND peer = WindowOf(control);
  if (peer == nullptr) return;
  repaints_.RemovedWithin(static_cast<const TWinControl&>(control));
  KeepFocusOffHidden(control);
  ForgetPeers(peer);
  DestroyWindow(peer);
}

// Controls without a window are repainted through the tracker whatever changed. For the others, a
// control whose window is not in the map is ignored, so changes made before creation or after
// removal do no harm here.
void FormWindow::ControlChanged(TControl& control, Change what) {
  if (!control.IsWindowed()) {
    if (repaints_.Tracks(control)) MarkGraphicDirty(control);
    return;
  }
  HWND peer = WindowOf(control);
  if (peer == nullptr) return;
  switch (what) {
    case Change::Bounds:
      ApplyBounds(control);
      break;
    case Change::Visibility:
      ApplyVisibility(control);
      break;
    case Change::Text:
    case Change::Look:
    case Change::TextSize:
      ApplyLook(control);
      break;
    case Change::Order:
      SetWindowPos(peer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    case Change::Focus: {
      const auto& windowed = static_cast<const TWinControl&>(control);
      const LONG_PTR style = GetWindowLongPtrW(peer, GWL_STYLE);
      // Only the tab stop bit changes. A visible child with style 0x50010000 becomes 0x50000000
      // when TabStop is off, and gets the bit back when it is on.
      SetWindowLongPtrW(peer, GWL_STYLE,
                        windowed.TabStop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
      break;
    }
    case Change::Frame:
      ApplyFrame();
      break;
  }
}

// Takes the density as an argument because WM_GETDPISCALEDSIZE asks for the size at a density the
// window does not have yet, while density_ still holds the current one.
SIZE FormWindow::OuterSize(UINT dpi) const {
  const Density density(dpi);
  const RECT outer = OuterForClient(
      {density.ToScreen(form_.ClientWidth), density.ToScreen(form_.ClientHeight)}, FormStyle(form_), 0, dpi);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// The size is worked out from the client area, so the frame's thickness at this density is added
// around it. Moving the window can send WM_MOVE, which stores the resulting position back in the
// form.
void FormWindow::ApplyFormSize() {
  const SIZE outer = OuterSize(density_.Dpi());
  const MonitorMap monitors = DesktopMonitors();
  const TPoint at =
      monitors.ToScreen(FrameOnDesktop({form_.Left, form_.Top, form_.Width, form_.Height}, monitors));
  SetWindowPos(form_hwnd_, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::ApplyBounds(TControl& control) {
  if (&control == &form_) {
    ApplyFormSize();
    return;
  }
  const RECT r = density_.ToScreen(control.BoundsRect());
  const auto& windowed = static_cast<const TWinControl&>(control);
  // What shows its parent through cannot keep its old pixels at a new place.
  const UINT copy = windowed.ParentBackground ? SWP_NOCOPYBITS : 0;
  SetWindowPos(WindowOf(control), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | copy);
}

void FormWindow::ApplyVisibility(TControl& control) {
  HWND peer = WindowOf(control);
  // The focus has to leave before the window is hidden, while the focused control can still be
  // looked up.
  if (!control.Visible) KeepFocusOffHidden(control);
  // The form's window is activated as it shows; a child is shown without taking the activation.
  ShowWindow(peer, control.Visible ? (&control == &form_ ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
}

void FormWindow::ApplyLook(TControl& control) {
  HWND peer = WindowOf(control);
  if (&control == &form_) {
    const std::wstring caption = ToUtf16(form_.Caption);
    SetWindowTextW(form_hwnd_, caption.c_str());
    InvalidateSurface(form_, form_.ClientRect());
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    const std::wstring caption = ToUtf16(button->Caption);
    SetWindowTextW(peer, caption.c_str());
    // The last argument asks the button to redraw at once, unlike at creation and in Rescale,
    // where painting follows anyway.
    SendMessageW(peer, WM_SETFONT,
                 reinterpret_cast<WPARAM>(Fonts().Get(button->Font.InPixels(), density_.Dpi())), TRUE);
  } else {
    // Panels that show this one through change with it.
    const auto& surface = static_cast<const TWinControl&>(control);
    InvalidateSurface(surface, SurfaceRect(surface));
  }
}

void FormWindow::ApplyFrame() {
  const std::wstring caption = ToUtf16(form_.Caption);
  SetWindowTextW(form_hwnd_, caption.c_str());
  // Setting the style replaces all its bits. Without carrying WS_VISIBLE over, a window on screen
  // would be marked as hidden.
  const LONG_PTR visible = GetWindowLongPtrW(form_hwnd_, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(form_hwnd_, GWL_STYLE, static_cast<LONG_PTR>(FormStyle(form_)) | visible);
  ApplyFormSize();
  // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
  // the frame out again.
  SetWindowPos(form_hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void FormWindow::MeasureTextAt(UINT dpi) {
  // An unchanged density returns here, so the form is told of new text metrics only when the
  // measurer really moved to another density.
  if (measurer_.Dpi() == dpi) return;
  measurer_.DrawAt(dpi);
  TextMetricsChanged(form_);
}

// Both density_ and the text measurements change first, since the bounds, fonts and frame figures
// below depend on them.
void FormWindow::Rescale(UINT dpi, const RECT& suggested) {
  density_ = Density(dpi);
  MeasureTextAt(dpi);
  // Windows asked for our size at the new density first, so its rectangle is ours to take as it is.
  SetWindowPos(form_hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // A child's rectangle is relative to its parent's client area, so the map's arbitrary order does
  // not matter. The form is skipped because it has just taken the suggested rectangle.
  for (const auto& [control, peer] : windows_) {
    if (control == &form_) continue;
    const RECT r = density_.ToScreen(control->BoundsRect());
    SetWindowPos(peer, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (const auto* button = dynamic_cast<const TButton*>(control)) {
      SendMessageW(peer, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts().Get(button->Font.InPixels(), dpi)),
                   FALSE);
    }
  }
  RedrawWindow(form_hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  ReportFrame();
  ReportPosition();
}

// BeginPaint and EndPaint run even for an empty area, since without them Windows would keep
// sending WM_PAINT.
void FormWindow::Paint(HWND hwnd, const TWinControl& control) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const RECT area = ps.rcPaint;
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (w > 0 && h > 0) {
    // Drawn off screen and copied in one go, so nothing flickers.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    const HGDIOBJ previous = SelectObject(buffer, bitmap);
    // The bitmap is only as big as the dirty area, so the origin is shifted to let painting use
    // surface coordinates. For an area from (100, 50) to (160, 90) the bitmap is 60 by 40, and the
    // point (100, 50) lands on its pixel (0, 0). The copy below reads through the same shift.
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    PaintSurface(buffer, control, density_, area);
    BitBlt(dc, area.left, area.top, w, h, buffer, area.left, area.top, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
    SelectObject(buffer, previous);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(hwnd, &ps);
}

// One area can touch several surfaces, as RepaintReach lists them; those without a window are
// skipped. Nothing is painted here, as Windows gathers the areas until the next WM_PAINT.
void FormWindow::InvalidateSurface(const TWinControl& surface, const TBounds& area) {
  for (const auto& [reached, part] : RepaintReach(surface, area)) {
    HWND peer = WindowOf(*reached);
    if (peer == nullptr) continue;
    const RECT r = density_.ToScreen(part);
    InvalidateRect(peer, &r, FALSE);
  }
}

// The repaint is posted, not done here, so the code making the changes can finish first.
// FlushGraphics then works with the final bounds.
void FormWindow::MarkGraphicDirty(TControl& graphic) {
  // A handler sets Left, Top, Width and Height one by one; repaint once, old and new place only.
  if (repaints_.Changed(graphic)) PostMessageW(form_hwnd_, kFlushGraphics, 0, 0);
}

void FormWindow::FlushGraphics() {
  for (const RepaintTracker::Repaint& repaint : repaints_.Flush()) {
    for (const TBounds& part : repaint.area) InvalidateSurface(*repaint.parent, part);
  }
}

// Returns true when the message is dealt with, and false for windows without a SurfaceMouse or for
// other messages, which Handle then goes on to examine.
bool FormWindow::Mouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto it = mice_.find(hwnd);
  if (it == mice_.end()) return false;
  SurfaceMouse& mouse = *it->second;
  // The coordinates are signed: with the mouse captured, a point 5 pixels left of the window
  // arrives as -5, which an unsigned reading would turn into 65531.
  const int x = density_.ToModel(GET_X_LPARAM(lParam));
  const int y = density_.ToModel(GET_Y_LPARAM(lParam));
  // A move also falls through to mbMiddle, but its branch does not use the value.
  const TMouseButton button =
      message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK   ? mbLeft
      : message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK ? mbRight
                                                                                            : mbMiddle;
  switch (message) {
    case WM_MOUSEMOVE:
      mouse.Move(ShiftOf(wParam), x, y);
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      // Windows counts quick presses in pairs: the second of each comes as its own message.
      const bool second =
          message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
      formMouse_.Press(mouse, button, x, y, second ? 2 : 1);
      // With the capture, the release arrives at this window even if the pointer has left it.
      SetCapture(hwnd);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      SurfaceMouse* holder = formMouse_.Holder();
      if (GetCapture() == hwnd) ReleaseCapture();
      if (holder == nullptr) return true;
      // The release belongs to the surface pressed, in its own coordinates.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // If the press was on a surface at screen (100, 100) and the release arrives at (10, 20) in
      // one at (300, 100), the point is (310, 120) on screen and (210, 20) for the pressed
      // surface.
      if (HWND held = WindowOf(holder->Surface()); held != nullptr && held != hwnd)
        MapWindowPoints(hwnd, held, &at, 1);
      // Last: the click's handler may take this window away.
      formMouse_.Release(button, density_.ToModel(at.x), density_.ToModel(at.y));
      return true;
    }
    default:
      return false;
  }
}

void FormWindow::FocusFirstTabStop() {
  const TWinControl* first = FirstFocus(form_);
  // With no control to take the focus the form's own window gets it, so key messages still arrive
  // at a window of this form.
  SetFocus(first != nullptr ? WindowOf(*first) : form_hwnd_);
}

void FormWindow::MoveFocus(bool backwards) {
  // Where NextFocus finds nothing, the focus stays put.
  if (TWinControl* next = NextFocus(form_, ControlOf(GetFocus()), backwards)) SetFocus(WindowOf(*next));
}

// Windows would leave the focus with no window at all; the form keeps it.
void FormWindow::KeepFocusOffHidden(const TControl& leaving) {
  if (TakesFocusAway(leaving, ControlOf(GetFocus()))) SetFocus(form_hwnd_);
}

// Meant to see a message before it is dispatched; true means it is used up. Keys pressed with Alt
// arrive as WM_SYSKEYDOWN and so pass through untouched, as do messages for windows outside this
// form.
bool FormWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != form_hwnd_ && !IsChild(form_hwnd_, message.hwnd)) return false;
  // Tab is used up even when there is nowhere to move. Shift reverses the direction.
  if (message.wParam == VK_TAB) {
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  // Bit 30 of a key message says the key was already down: a held key's repeat.
  const bool repeated = (message.lParam & (1L << 30)) != 0;
  auto* button = dynamic_cast<TButton*>(ControlOf(GetFocus()));
  return button != nullptr && button->KeyDown(static_cast<unsigned short>(message.wParam), repeated);
}

// Sorts out where the activation came from. A window of this process other than the form counts as
// ours; otherwise a form whose focus was never placed came from nothing, and the remaining cases
// count as another program. The caller must therefore set focusPlaced_ only afterwards.
void FormWindow::FocusArrived(HWND previous) {
  FocusFrom from = FocusFrom::AnotherProgram;
  if (previous != nullptr && previous != form_hwnd_ && SameProcess(previous)) {
    from = FocusFrom::AnotherWindowOfOurs;
  } else if (!focusPlaced_) {
    from = FocusFrom::Nothing;
  }
  if (activation_.FocusArrived(from)) ActivateForm();
}

void FormWindow::ActivateForm() {
  // The extents are refreshed first, so that code run by Activate reads the current frame.
  ReportFrame();
  form_.Activate();
}

void FormWindow::ReportFrame() {
  RECT outer, client;
  GetWindowRect(form_hwnd_, &outer);
  GetClientRect(form_hwnd_, &client);
  // Two points turn the client rectangle into screen coordinates, so the two can be subtracted.
  // With an outer rectangle of (100, 100, 516, 439) and a client one of (108, 131, 508, 431), the
  // edges are 8, 31, 8 and 8 pixels before scaling to the model.
  MapWindowPoints(form_hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  form_.SetFrameExtents(density_.ToModel(client.left - outer.left), density_.ToModel(client.top - outer.top),
                        density_.ToModel(outer.right - client.right),
                        density_.ToModel(outer.bottom - client.bottom));
}

void FormWindow::ReportPosition() {
  RECT outer;
  GetWindowRect(form_hwnd_, &outer);
  const TPoint at = DesktopMonitors().ToModel({outer.left, outer.top});
  form_.Left.Store(at.x);
  form_.Top.Store(at.y);
}

// DestroyWindow sends its messages before it returns: WM_DESTROY calls WindowClosed on the form,
// then WM_NCDESTROY empties the maps.
void FormWindow::CloseRequested() {
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
}

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The creation parameter is the object itself, kept with the window for later messages. Messages
  // that come before this one, such as WM_GETMINMAXINFO for a form, find no object and get default
  // handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->Handle(hwnd, message, wParam, lParam);
}

// Destruction is handled before the lookup, and mouse messages before the switch. After a mouse
// handler has run, nothing here touches the control again, because the handler may have removed
// it.
LRESULT FormWindow::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // A removed control's windows were forgotten before they were destroyed.
    if (hwnd == form_hwnd_) {
      windows_.clear();
      controls_.clear();
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  auto* control = static_cast<TWinControl*>(ControlOf(hwnd));
  if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (Mouse(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background is erased. Painting covers the whole dirty area, and erasing it
      // first would flicker.
      return 1;
    case WM_PAINT:
      Paint(hwnd, *control);
      return 0;
    case WM_PRINTCLIENT: {
      // A themed button's rounded corners show the surface behind them.
      // Only the part the button asks for: its rectangle, clipped in this surface's coordinates.
      const HDC dc = reinterpret_cast<HDC>(wParam);
      RECT area;
      // Both an error and an empty region compare as at most NULLREGION; the whole client area is
      // painted then.
      if (GetClipBox(dc, &area) <= NULLREGION) GetClientRect(hwnd, &area);
      PaintSurface(dc, *control, density_, area);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->code != NM_CUSTOMDRAW) break;
      const auto* button = dynamic_cast<const TButton*>(ControlOf(notice->hwndFrom));
      if (button == nullptr) break;
      return DrawButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), *button, density_.Dpi());
    }
    case WM_COMMAND:
      if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
        // Clicks reach the window that holds the button, with the button's handle in lParam; a
        // menu or accelerator sends zero there.
        if (auto* button = dynamic_cast<TButton*>(ControlOf(reinterpret_cast<HWND>(lParam)))) button->Click();
        return 0;
      }
      return 0;
    default:
      break;
  }
  if (hwnd == form_hwnd_) return HandleForm(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormWindow::HandleForm(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFlushGraphics:
      FlushGraphics();
      retiredMice_.clear();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembers the focus only if it lies within this form, so that coming back cannot pull
        // the focus to some other window.
        savedFocus_ = focus == form_hwnd_ || IsChild(form_hwnd_, focus) ? focus : nullptr;
        return 0;
      }
      // The focus goes back where it was, not to the form as Windows would put it.
      if (savedFocus_ != nullptr && IsWindow(savedFocus_) && IsWindowVisible(savedFocus_)) {
        SetFocus(savedFocus_);
      } else if (!focusPlaced_) {
        FocusFirstTabStop();
      } else {
        SetFocus(form_hwnd_);
      }
      FocusArrived(reinterpret_cast<HWND>(lParam));
      focusPlaced_ = true;
      return 0;
    case WM_MOVE:
      ReportPosition();
      return 0;
    case WM_GETDPISCALEDSIZE:
      // The client area scales with the model, edge by edge; the frame as Windows draws it there.
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED:
      Rescale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // Passing WM_CLOSE on would destroy the window at once; here the form is asked instead, and
      // the window goes only when CloseRequested or a destructor path destroys it.
      form_.Close();
      return 0;
    case WM_DESTROY:
      form_.WindowClosed();
      return 0;
    default:
      return DefWindowProcW(form_hwnd_, message, wParam, lParam);
  }
}

}  // namespace numira::win32
