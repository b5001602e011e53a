#include "FormPort.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "Button.h"
#include "ButtonPainter.h"
#include "Failure.h"
#include "FontCache.h"
#include "Label.h"
#include "SurfacePainter.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

constexpr const wchar_t* kFormClass = L"NumiraForm";
constexpr const wchar_t* kSurfaceClass = L"NumiraSurface";
// Posted to the form so that the presenter flushes once the running handler has returned.
constexpr UINT kFlush = WM_APP + 1;
// Posted to the form with a window of ours: a screen reader's click on its control.
constexpr UINT kAccessibleClick = WM_APP + 2;
constexpr const wchar_t* kNoWindow = L"Numira cannot start: Windows would not create its window.";
constexpr const wchar_t* kNoChildWindow = L"Numira cannot go on: Windows would not create a window.";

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
  if (GetKeyState(VK_MENU) < 0) s.Add(ShiftFlag::Alt);
  if (keys & MK_CONTROL) s.Add(ShiftFlag::Ctrl);
  if (keys & MK_LBUTTON) s.Add(ShiftFlag::Left);
  if (keys & MK_RBUTTON) s.Add(ShiftFlag::Right);
  if (keys & MK_MBUTTON) s.Add(ShiftFlag::Middle);
  return s;
}

TShiftState KeyShift() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Add(ShiftFlag::Shift);
  if (GetKeyState(VK_CONTROL) < 0) s.Add(ShiftFlag::Ctrl);
  if (GetKeyState(VK_MENU) < 0) s.Add(ShiftFlag::Alt);
  return s;
}

// The keys the form gives a meaning to, besides Tab. The keypad's Enter is VK_RETURN too.
bool IsFormKey(WPARAM key) {
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

TMouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return mbLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    default:
      return mbMiddle;
  }
}

// The client area is ours to describe; the frame and anything else Windows describes itself.
bool IsClientObject(LPARAM objectId) {
  return static_cast<DWORD>(objectId) == static_cast<DWORD>(OBJID_CLIENT);
}

bool SameProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

}  // namespace

bool FormPort::RegisterClasses(HINSTANCE instance) {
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

FormPort::FormPort(TForm& form, GdiTextMeasurer& measurer)
    : form_(form), measurer_(measurer), presenter_(form, *this) {
  accessible_->host = this;
  presenter_.Build();
}

FormPort::~FormPort() {
  // Nothing the window hears from here on reaches the presenter, nor any screen reader the port.
  accessible_->host = nullptr;
  windows_.clear();
  controls_.clear();
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
  if (comStarted_) StopAccessibility();
}

void FormPort::FormDestroyed() {
  // Every control has left already; with the maps empty no message reaches the model again.
  windows_.clear();
  controls_.clear();
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
}

TWinControl* FormPort::ControlOf(HWND hwnd) const {
  const auto it = controls_.find(hwnd);
  return it != controls_.end() ? it->second : nullptr;
}

HWND FormPort::WindowOf(const TControl& control) const {
  const auto it = windows_.find(&control);
  return it != windows_.end() ? it->second : nullptr;
}

void FormPort::CreateFormWindow() {
  const std::wstring caption = ToUtf16(form_.Caption);
  form_hwnd_ = CreateWindowExW(0, kFormClass, caption.c_str(), FormStyle(form_), CW_USEDEFAULT, CW_USEDEFAULT,
                               0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (form_hwnd_ == nullptr) Fail(kNoWindow);
  density_ = Density(WindowDpi(form_hwnd_));
  MeasureTextAt(density_.Dpi());
}

void FormPort::CreatePeer(TWinControl& control, TWinControl* parent) {
  if (parent == nullptr) {
    CreateFormWindow();
    windows_[&control] = form_hwnd_;
    controls_[form_hwnd_] = &control;
    return;
  }
  // Made at its place, and in a window not yet on screen already shown, so that the presenter's
  // placing and showing next cost Windows nothing. Without a title (a button's caption comes next)
  // and without telling the form, which listens to neither.
  const DWORD quiet = WS_EX_NOPARENTNOTIFY;
  HWND parentWindow = WindowOf(*parent);
  const RECT r = density_.ToScreen(control.BoundsRect());
  const DWORD shown = control.Visible && !IsWindowVisible(form_hwnd_) ? WS_VISIBLE : 0;
  HWND peer = nullptr;
  if (dynamic_cast<TButton*>(&control) != nullptr) {
    peer = CreateWindowExW(quiet, L"BUTTON", nullptr, WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON | shown,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, parentWindow, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  } else {
    peer = CreateWindowExW(
        quiet, kSurfaceClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | shown, r.left, r.top,
        r.right - r.left, r.bottom - r.top, parentWindow, nullptr, GetModuleHandleW(nullptr), this);
  }
  if (peer == nullptr) Fail(kNoChildWindow);
  // A button answers screen readers and reports its focus through the port as well.
  if (dynamic_cast<TButton*>(&control) != nullptr)
    SetWindowSubclass(peer, ButtonProc, 0, reinterpret_cast<DWORD_PTR>(this));
  // Windows puts a new child window below its siblings; the model puts it on top. The form's own
  // paint covers whatever the move uncovers, so the form is not asked to erase at once, once for
  // each of a board's hundred windows.
  SetWindowPos(peer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_DEFERERASE);
  windows_[&control] = peer;
  controls_[peer] = &control;
}

void FormPort::DestroyPeer(TWinControl& control) {
  HWND peer = WindowOf(control);
  windows_.erase(&control);
  if (peer == nullptr) return;
  controls_.erase(peer);
  if (firstFocus_ == peer) firstFocus_ = nullptr;
  DestroyWindow(peer);
}

SIZE FormPort::OuterSize(UINT dpi) const {
  const Density density(dpi);
  const RECT outer = OuterForClient(
      {density.ToScreen(form_.ClientWidth), density.ToScreen(form_.ClientHeight)}, FormStyle(form_), 0, dpi);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void FormPort::PlacePeer(TWinControl& control) {
  HWND peer = WindowOf(control);
  if (peer == nullptr) return;
  if (peer == form_hwnd_) {
    const SIZE outer = OuterSize(density_.Dpi());
    SetWindowPos(form_hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const RECT r = density_.ToScreen(control.BoundsRect());
  RECT now{};
  GetWindowRect(peer, &now);
  MapWindowPoints(nullptr, GetParent(peer), reinterpret_cast<POINT*>(&now), 2);
  if (EqualRect(&now, &r)) return;
  // What shows its parent through cannot keep its old pixels at a new place.
  const UINT copy = control.ParentBackground ? SWP_NOCOPYBITS : 0;
  SetWindowPos(peer, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | copy);
}

void FormPort::ShowPeer(TWinControl& control, bool visible) {
  HWND peer = WindowOf(control);
  if (peer == nullptr) return;
  if (((GetWindowLongPtrW(peer, GWL_STYLE) & WS_VISIBLE) != 0) != visible)
    ::ShowWindow(peer, visible ? (peer == form_hwnd_ ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
  // Windows tells of the window; the object inside is ours to tell of.
  if (peer != form_hwnd_ && IsWindowVisible(form_hwnd_)) {
    NotifyWindowEvent(visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, peer, CHILDID_SELF);
  }
}

void FormPort::RaisePeer(TWinControl& control) {
  HWND peer = WindowOf(control);
  if (peer != nullptr) SetWindowPos(peer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormPort::ApplyButtonFont(HWND peer, const TWinControl& control, BOOL redraw) const {
  const auto& button = static_cast<const TButton&>(control);
  SendMessageW(peer, WM_SETFONT,
               reinterpret_cast<WPARAM>(Fonts().Get(button.Font.InPixels(), density_.Dpi())), redraw);
}

void FormPort::SyncText(TWinControl& control) {
  HWND peer = WindowOf(control);
  if (peer == nullptr) return;
  if (peer == form_hwnd_) {
    const std::wstring caption = ToUtf16(form_.Caption);
    SetWindowTextW(form_hwnd_, caption.c_str());
  } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
    const std::wstring caption = ToUtf16(button->Caption);
    SetWindowTextW(peer, caption.c_str());
    ApplyButtonFont(peer, control, TRUE);
  }
}

// Tab itself goes through the presenter; the styles say the same to the dialog manager and to
// screen readers. Any other panel takes the focus only when the presenter gives it.
void FormPort::SetTabOrder(const std::vector<TWinControl*>& stops) {
  for (const auto& [control, peer] : windows_) {
    if (peer == form_hwnd_) continue;
    const bool stop = std::find(stops.begin(), stops.end(), control) != stops.end();
    const LONG_PTR style = GetWindowLongPtrW(peer, GWL_STYLE);
    const LONG_PTR wanted = stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
    if (wanted != style) SetWindowLongPtrW(peer, GWL_STYLE, wanted);
  }
}

void FormPort::SyncFrame() {
  if (form_hwnd_ == nullptr) return;
  const std::wstring caption = ToUtf16(form_.Caption);
  SetWindowTextW(form_hwnd_, caption.c_str());
  const LONG_PTR visible = GetWindowLongPtrW(form_hwnd_, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(form_hwnd_, GWL_STYLE, static_cast<LONG_PTR>(FormStyle(form_)) | visible);
  const SIZE outer = OuterSize(density_.Dpi());
  SetWindowPos(form_hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void FormPort::Invalidate(TWinControl& surface, const TBounds& area) {
  HWND peer = WindowOf(surface);
  // A window not on screen has nothing to repaint: it is painted whole when it shows.
  if (peer == nullptr || !IsWindowVisible(form_hwnd_)) return;
  const RECT r = density_.ToScreen(area);
  InvalidateRect(peer, &r, FALSE);
}

void FormPort::RequestFlush() { PostMessageW(form_hwnd_, kFlush, 0, 0); }

void FormPort::SetFocus(TWinControl* control) {
  HWND target = control != nullptr ? WindowOf(*control) : form_hwnd_;
  if (target == nullptr) return;
  if (!IsWindowVisible(form_hwnd_)) {
    firstFocus_ = target;
    return;
  }
  ::SetFocus(target);
}

TWinControl* FormPort::FocusedControl() const {
  if (!IsWindowVisible(form_hwnd_)) return ControlOf(firstFocus_);
  return ControlOf(GetFocus());
}

void FormPort::Show() {
  presenter_.Show();
  if (!std::exchange(showPending_, false) || !IsWindow(form_hwnd_)) return;
  // What the show changed is taken in while the window is hidden, where it costs no repaint.
  presenter_.Flush();
  if (!IsWindow(form_hwnd_)) return;
  // Shown as SW_SHOW shows it, but without Windows erasing each child window in turn first: the
  // form's paint covers them all.
  SendMessageW(form_hwnd_, WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(form_hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
  RedrawWindow(form_hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  // Where activating the window placed no focus, the first one goes where the presenter put it.
  if (firstFocus_ != nullptr && GetFocus() == nullptr) ::SetFocus(firstFocus_);
}

bool FormPort::ShowWindow() {
  // The window appears once the first activation's handler has run, with what it added already
  // there: a child window made in a hidden window costs Windows no painting and no notices.
  showPending_ = true;
  // Windows knows the frame before the window shows.
  return true;
}

void FormPort::CloseWindow() {
  if (IsWindow(form_hwnd_)) DestroyWindow(form_hwnd_);
}

TPoint FormPort::FramePosition() const {
  RECT outer{};
  GetWindowRect(form_hwnd_, &outer);
  return DesktopMonitors().ToModel({outer.left, outer.top});
}

void FormPort::MoveFrame(TPoint at) {
  const TPoint screen = DesktopMonitors().ToScreen(at);
  SetWindowPos(form_hwnd_, nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

FrameExtents FormPort::Frame() const {
  RECT outer{}, client{};
  GetWindowRect(form_hwnd_, &outer);
  GetClientRect(form_hwnd_, &client);
  MapWindowPoints(form_hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return {density_.ToModel(client.left - outer.left), density_.ToModel(client.top - outer.top),
          density_.ToModel(outer.right - client.right), density_.ToModel(outer.bottom - client.bottom)};
}

MonitorMap FormPort::Monitors() const { return DesktopMonitors(); }

void FormPort::MeasureTextAt(UINT dpi) {
  if (measurer_.Dpi() == dpi) return;
  measurer_.DrawAt(dpi);
  TextMetricsChanged(form_);
}

void FormPort::Rescale(UINT dpi, const RECT& suggested) {
  density_ = Density(dpi);
  MeasureTextAt(dpi);
  // Windows asked for our size at the new density first, so its rectangle is ours to take as it is.
  SetWindowPos(form_hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const auto& [control, peer] : windows_) {
    if (peer == form_hwnd_) continue;
    auto& windowed = *static_cast<TWinControl*>(const_cast<TControl*>(control));
    PlacePeer(windowed);
    if (dynamic_cast<const TButton*>(control) != nullptr) ApplyButtonFont(peer, windowed, TRUE);
  }
  presenter_.DensityChanged();
  // The frame is drawn at the new density too.
  presenter_.WindowExposed();
  presenter_.WindowMoved(FramePosition());
}

bool FormPort::HoldsWindows(const TWinControl& control) const {
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl& child = *control.Controls(i);
    if (child.IsWindowed() && WindowOf(child) != nullptr) return true;
  }
  return false;
}

void FormPort::Paint(HWND hwnd, const TWinControl& control) {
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
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    PaintSurface(buffer, control, density_, area);
    if (hwnd == form_hwnd_) {
      PaintWithChildren(buffer, area);
    } else {
      BitBlt(dc, area.left, area.top, w, h, buffer, area.left, area.top, SRCCOPY);
    }
    SelectObject(buffer, previous);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(hwnd, &ps);
}

void FormPort::PaintWithChildren(HDC buffer, const RECT& area) {
  // The panels without windows of their own inside are painted here too, over the form, each at
  // its place, from the bottom of the stack up; what a button or another window covers is left
  // to that window's own paint. The model knows every place and the stack, so Windows is not asked.
  HRGN drawn = CreateRectRgnIndirect(&area);
  for (int i = 0; i < form_.ControlCount(); ++i) {
    const auto* panel = dynamic_cast<const TWinControl*>(form_.Controls(i));
    if (panel == nullptr || !panel->Visible || WindowOf(*panel) == nullptr) continue;
    const RECT place = density_.ToScreen(panel->BoundsRect());
    RECT part{};
    if (!IntersectRect(&part, &place, &area)) continue;
    if (dynamic_cast<const TButton*>(panel) != nullptr || HoldsWindows(*panel)) {
      HRGN covered = CreateRectRgnIndirect(&part);
      CombineRgn(drawn, drawn, covered, RGN_DIFF);
      DeleteObject(covered);
      continue;
    }
    const int saved = SaveDC(buffer);
    SetViewportOrgEx(buffer, place.left - area.left, place.top - area.top, nullptr);
    OffsetRect(&part, -place.left, -place.top);
    IntersectClipRect(buffer, part.left, part.top, part.right, part.bottom);
    PaintSurface(buffer, *panel, density_, part);
    RestoreDC(buffer, saved);
  }
  // The form's own paint clips its children away; this one covers what was drawn, children too.
  HDC all = GetDCEx(form_hwnd_, nullptr, DCX_CACHE);
  SelectClipRgn(all, drawn);
  BitBlt(all, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer, area.left,
         area.top, SRCCOPY);
  ReleaseDC(form_hwnd_, all);
  // What was drawn here needs no paint of its own.
  RedrawWindow(form_hwnd_, nullptr, drawn, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
  DeleteObject(drawn);
}

bool FormPort::Mouse(HWND hwnd, TWinControl& surface, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = density_.ToModel(GET_X_LPARAM(lParam));
  const int y = density_.ToModel(GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_MOUSEMOVE:
      presenter_.MouseMove(surface, ShiftOf(wParam), x, y);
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
      presenter_.MousePress(surface, ButtonOf(message), x, y, second ? 2 : 1);
      SetCapture(hwnd);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      TWinControl* holder = presenter_.MouseHolder();
      if (GetCapture() == hwnd) ReleaseCapture();
      if (holder == nullptr) return true;
      // The release belongs to the surface pressed, in its own coordinates.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (HWND held = WindowOf(*holder); held != nullptr && held != hwnd) MapWindowPoints(hwnd, held, &at, 1);
      // Last: the click's handler may take this window away.
      presenter_.MouseRelease(ButtonOf(message), density_.ToModel(at.x), density_.ToModel(at.y));
      return true;
    }
    default:
      return false;
  }
}

bool FormPort::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != form_hwnd_ && !IsChild(form_hwnd_, message.hwnd)) return false;
  if (message.wParam == VK_TAB) {
    presenter_.FocusNext(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (!IsFormKey(message.wParam)) return false;
  // Bit 30 of a key message says the key was already down: a held key's repeat.
  const bool repeated = (message.lParam & (1L << 30)) != 0;
  // The key goes to the window that has the focus: a control's peer, or the form itself.
  TWinControl* focused = ControlOf(message.hwnd);
  if (focused == nullptr) focused = &form_;
  if (presenter_.KeyDown(*focused, static_cast<unsigned short>(message.wParam), KeyShift(), repeated))
    return true;
  // The control's own (Space presses a button), never the dialog manager's: its arrows would
  // move the focus.
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void FormPort::Activated(HWND previous) {
  // Windows puts the focus on the form when it activates; the first focus, held back until the
  // window showed, goes where it was asked for. Later the presenter puts it back.
  if (!hadFocus_ && firstFocus_ != nullptr) ::SetFocus(firstFocus_);
  hadFocus_ = true;
  presenter_.FocusArrived(previous != nullptr && previous != form_hwnd_ && SameProcess(previous));
}

LRESULT CALLBACK FormPort::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FormPort*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->Handle(hwnd, message, wParam, lParam);
}

LRESULT FormPort::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // A removed control's windows were forgotten before they were destroyed.
    if (hwnd == form_hwnd_) {
      windows_.clear();
      controls_.clear();
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  TWinControl* control = ControlOf(hwnd);
  if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (Mouse(hwnd, *control, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *control);
      return 0;
    case WM_PRINTCLIENT: {
      // A themed button's rounded corners show the surface behind them.
      // Only the part the button asks for: its rectangle, clipped in this surface's coordinates.
      const HDC dc = reinterpret_cast<HDC>(wParam);
      RECT area;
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
    case WM_GETOBJECT:
      if (IsClientObject(lParam)) return AccessibleObjectOf(hwnd, wParam);
      break;
    case WM_SETFOCUS:
      FocusArrivedAt(hwnd);
      return 0;
    case WM_COMMAND:
      if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
        if (TWinControl* button = ControlOf(reinterpret_cast<HWND>(lParam)))
          presenter_.ControlClicked(*button);
      }
      return 0;
    default:
      break;
  }
  if (hwnd == form_hwnd_) return HandleForm(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FormPort::HandleForm(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kFlush:
      presenter_.Flush();
      return 0;
    case kAccessibleClick:
      // Only while the control is still there: the click may come after a step removed it.
      if (TWinControl* control = ControlOf(reinterpret_cast<HWND>(wParam))) {
        if (dynamic_cast<TButton*>(control) != nullptr) {
          // The toolkit's own press, as a click of the mouse gives, reported as one.
          SendMessageW(reinterpret_cast<HWND>(wParam), BM_CLICK, 0, 0);
        } else {
          presenter_.ControlClicked(*control);
        }
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        presenter_.WindowDeactivated();
        return 0;
      }
      Activated(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_MOVE:
      presenter_.WindowMoved(FramePosition());
      return 0;
    case WM_GETDPISCALEDSIZE:
      // The client area scales with the model, edge by edge; the frame as Windows draws it there.
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(static_cast<UINT>(wParam));
      return TRUE;
    case WM_DPICHANGED:
      ForgetMonitors();
      Rescale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
      // A monitor came, went, moved or took another density; the work area may have changed.
      ForgetMonitors();
      return DefWindowProcW(form_hwnd_, message, wParam, lParam);
    case WM_DESTROY:
      // After the close box (Windows destroys the window) or the form's own Close.
      presenter_.WindowClosed();
      return 0;
    default:
      return DefWindowProcW(form_hwnd_, message, wParam, lParam);
  }
}

LRESULT CALLBACK FormPort::ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                      DWORD_PTR self) {
  auto* port = reinterpret_cast<FormPort*>(self);
  switch (message) {
    case WM_GETOBJECT:
      if (IsClientObject(lParam) && port->ControlOf(hwnd) != nullptr)
        return port->AccessibleObjectOf(hwnd, wParam);
      break;
    case WM_SETFOCUS:
      port->FocusArrivedAt(hwnd);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ButtonProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT FormPort::AccessibleObjectOf(HWND hwnd, WPARAM wParam) {
  if (!comStarted_) {
    if (!StartAccessibility()) return 0;
    comStarted_ = true;
  }
  IAccessible* object = NewWindowAccessible(accessible_, hwnd);
  const LRESULT result = AccessibleResult(object, wParam);
  object->Release();
  return result;
}

void FormPort::FocusArrivedAt(HWND hwnd) {
  TWinControl* control = ControlOf(hwnd);
  if (control == nullptr) return;
  // Where the presenter moved it itself, it knows already. Screen readers hear it from Windows,
  // which raises the focus event for the window's client object: ours.
  presenter_.FocusMoved(hwnd == form_hwnd_ ? nullptr : control);
}

void FormPort::NotifyWindowEvent(DWORD event, HWND hwnd, LONG child) const {
  NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

RECT FormPort::ScreenBounds(const TControl& control) const {
  RECT r{};
  HWND surface = control.Parent != nullptr ? WindowOf(*control.Parent) : nullptr;
  if (surface == nullptr) return r;
  r = density_.ToScreen(control.BoundsRect());
  MapWindowPoints(surface, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void FormPort::ClickLater(HWND hwnd) {
  PostMessageW(form_hwnd_, kAccessibleClick, reinterpret_cast<WPARAM>(hwnd), 0);
}

void FormPort::TakeFocus(HWND hwnd) { ::SetFocus(hwnd); }

void FormPort::NotifyAccessible(TControl& control, AccessibleNotice notice) {
  if (!IsWindowVisible(form_hwnd_)) return;
  HWND hwnd = nullptr;
  LONG child = CHILDID_SELF;
  if (control.IsWindowed()) {
    hwnd = WindowOf(control);
  } else if (control.Parent != nullptr) {
    hwnd = WindowOf(*control.Parent);
    child = AccessibleChildId(*this, *control.Parent, &control);
  }
  if (hwnd == nullptr) return;
  // A painted control that has left is no longer listed: its surface's children changed.
  if (notice == AccessibleNotice::Destroyed || (!control.IsWindowed() && child == 0)) {
    NotifyWindowEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
    return;
  }
  switch (notice) {
    case AccessibleNotice::NameChanged:
      NotifyWindowEvent(EVENT_OBJECT_NAMECHANGE, hwnd, child);
      break;
    case AccessibleNotice::StateChanged:
    case AccessibleNotice::ReadOnlyChanged:
      NotifyWindowEvent(EVENT_OBJECT_STATECHANGE, hwnd, child);
      break;
    case AccessibleNotice::Shown:
      NotifyWindowEvent(EVENT_OBJECT_SHOW, hwnd, child);
      break;
    case AccessibleNotice::Hidden:
      NotifyWindowEvent(EVENT_OBJECT_HIDE, hwnd, child);
      break;
    case AccessibleNotice::Moved:
      NotifyWindowEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, child);
      break;
    case AccessibleNotice::Alert:
      NotifyWindowEvent(EVENT_SYSTEM_ALERT, hwnd, child);
      break;
    case AccessibleNotice::Destroyed:
      break;
  }
}

void FormPort::Announce(const std::string& text) {
  announcement_ = ToUtf16(text);
  const LONG child = AccessibleChildId(*this, form_, nullptr);
  if (child == 0 || form_hwnd_ == nullptr) return;
  // A client that keeps the names it has read learns the new one before the alert.
  NotifyWindowEvent(EVENT_OBJECT_NAMECHANGE, form_hwnd_, child);
  NotifyWindowEvent(EVENT_SYSTEM_ALERT, form_hwnd_, child);
}

}  // namespace numira::win32
