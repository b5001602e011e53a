#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AccessibleObject.h"
#include "Dpi.h"
#include "Form.h"
#include "FormPresenter.h"
#include "GdiTextMeasurer.h"
#include "PresenterPort.h"
#include "Win32.h"

namespace numira::win32 {

// The presenter's calls carried out with the Win32 API: the form is a top-level window, a button
// a Common Controls button, a panel a window that paints itself through GDI. Screen readers read
// the window through objects of its own, since Windows' stand-ins know nothing of what a panel is.
class FormPort final : public PresenterPort, private AccessibleHost {
 public:
  // Text is measured by `measurer` at the window's density. Where Windows would not create the
  // window, says so in a message box and ends the process.
  FormPort(TForm& form, GdiTextMeasurer& measurer);
  ~FormPort();
  FormPort(const FormPort&) = delete;
  FormPort& operator=(const FormPort&) = delete;

  void Show();
  // Handles Tab and the keys the form and its controls give a meaning to; false leaves the
  // message to the dialog manager.
  bool PreTranslate(const MSG& message);

  HWND Handle() const { return form_hwnd_; }

  void CreatePeer(TWinControl& control, TWinControl* parent) override;
  void DestroyPeer(TWinControl& control) override;
  void PlacePeer(TWinControl& control) override;
  void ShowPeer(TWinControl& control, bool visible) override;
  void RaisePeer(TWinControl& control) override;
  void SyncText(TWinControl& control) override;
  void SetTabOrder(const std::vector<TWinControl*>& stops) override;
  void SyncFrame() override;
  void Invalidate(TWinControl& surface, const TBounds& area) override;
  void RequestFlush() override;
  void SetFocus(TWinControl* control) override;
  TWinControl* FocusedControl() const override;
  bool ShowWindow() override;
  void CloseWindow() override;
  void FormDestroyed() override;
  TPoint FramePosition() const override;
  void MoveFrame(TPoint at) override;
  FrameExtents Frame() const override;
  MonitorMap Monitors() const override;
  void NotifyAccessible(TControl& control, AccessibleNotice notice) override;
  void Announce(const std::string& text) override;

  // False where Windows would not register them.
  static bool RegisterClasses(HINSTANCE instance);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleForm(UINT message, WPARAM wParam, LPARAM lParam);

  static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);

  TWinControl* ControlOf(HWND hwnd) const override;
  HWND WindowOf(const TControl& control) const override;
  RECT ScreenBounds(const TControl& control) const override;
  void ClickLater(HWND hwnd) override;
  void TakeFocus(HWND hwnd) override;
  const std::wstring& Announcement() const override { return announcement_; }
  // A screen reader asks a window of ours what it is.
  LRESULT AccessibleObjectOf(HWND hwnd, WPARAM wParam);
  // The keyboard focus arrived at a window of ours, whoever put it there.
  void FocusArrivedAt(HWND hwnd);
  // Tells screen readers that something of `hwnd`'s object changed.
  void NotifyWindowEvent(DWORD event, HWND hwnd, LONG child) const;

  void CreateFormWindow();
  void ApplyButtonFont(HWND peer, const TWinControl& control, BOOL redraw) const;
  void Rescale(UINT dpi, const RECT& suggested);
  // The window's outer size at a density.
  SIZE OuterSize(UINT dpi) const;
  void MeasureTextAt(UINT dpi);

  void Paint(HWND hwnd, const TWinControl& control);
  // Copies the form's paint in `buffer` to the window with its panels' paint over it.
  void PaintWithChildren(HDC buffer, const RECT& area);
  // Whether any child of `control` has a window of its own, which paints itself.
  bool HoldsWindows(const TWinControl& control) const;
  bool Mouse(HWND hwnd, TWinControl& surface, UINT message, WPARAM wParam, LPARAM lParam);
  void Activated(HWND previous);

  TForm& form_;
  GdiTextMeasurer& measurer_;
  HWND form_hwnd_ = nullptr;
  Density density_;
  std::unordered_map<const TControl*, HWND> windows_;
  std::unordered_map<HWND, TWinControl*> controls_;
  // Windows gives a hidden window no focus: the first focus waits for the show.
  HWND firstFocus_ = nullptr;
  bool hadFocus_ = false;
  // The presenter has shown the form; Windows shows the window once the show has run.
  bool showPending_ = false;
  // COM starts with the first screen reader's question, so that a start without one pays nothing.
  bool comStarted_ = false;
  std::shared_ptr<AccessibleLink> accessible_ = std::make_shared<AccessibleLink>();
  std::wstring announcement_;
  // Last, so that it is built with the port whole and goes first.
  FormPresenter presenter_;
};

}  // namespace numira::win32
