#pragma once

#include <memory>
#include <string>

#include "Control.h"
#include "Win32.h"
// Needs windows.h first.
#include <oleacc.h>

namespace numira::win32 {

// What the accessible objects ask of the window they stand for.
class AccessibleHost {
 public:
  virtual TWinControl* ControlOf(HWND window) const = 0;
  virtual HWND WindowOf(const TControl& control) const = 0;
  // A painted control's rectangle on the screen, in device pixels.
  virtual RECT ScreenBounds(const TControl& control) const = 0;
  // The control's click, once the message that asks for it has been answered.
  virtual void ClickLater(HWND window) = 0;
  // A screen reader puts the keyboard focus on the control.
  virtual void TakeFocus(HWND window) = 0;
  // The news last announced; empty before the first.
  virtual const std::wstring& Announcement() const = 0;

 protected:
  ~AccessibleHost() = default;
};

// A screen reader may hold an object long after its control, or the whole window, is gone: the
// objects reach the window through this link, which the window cuts when it goes.
struct AccessibleLink {
  AccessibleHost* host = nullptr;
};

// COM on this thread, and the libraries MSAA needs: loaded when a screen reader first asks, so
// that a start no screen reader watches pays for none of them. False where Windows has none.
bool StartAccessibility();
// After a successful start, once no object will be asked anything more.
void StopAccessibility();
// What the window answers a screen reader that asked for `object`, with the question's wParam.
LRESULT AccessibleResult(IAccessible* object, WPARAM wParam);

// The object a screen reader reads for a window of ours: the form's client area, a panel or a
// button. The caller owns the one reference it is given.
IAccessible* NewWindowAccessible(const std::shared_ptr<AccessibleLink>& link, HWND window);

// The id under which the object of `surface`'s window lists a child: a painted control, or (for
// the form, with `child` nullptr) the news announced. 0 when it lists no such child.
LONG AccessibleChildId(const AccessibleHost& host, const TWinControl& surface, const TControl* child);

}  // namespace numira::win32
