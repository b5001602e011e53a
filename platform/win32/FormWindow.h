#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ActivationRule.h"
#include "ControlObserver.h"
#include "Dpi.h"
#include "Form.h"
#include "GdiTextMeasurer.h"
#include "RepaintTracker.h"
#include "SurfaceMouse.h"
#include "Win32.h"

namespace numira::win32 {

// Puts one form on screen with a window per windowed control and keeps it in step with the
// component model: every change of a control redoes only what it touches.
class FormWindow final : public ControlObserver {
 public:
  // Text is measured by `measurer` at the window's density.
  FormWindow(TForm& form, GdiTextMeasurer& measurer);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Places the window as its Position says, shows it and gives the first tab stop the focus. A
  // window Windows would not create has no handle.
  void Show();
  // Handles the keys the form and its buttons give a meaning to; false leaves the message to the
  // dialog manager.
  bool PreTranslate(const MSG& message);

  HWND Handle() const { return form_hwnd_; }
  UINT Dpi() const { return density_.Dpi(); }

  void ControlChanged(TControl& control, Change what) override;
  void ControlInserted(TControl& control) override;
  void ControlRemoved(TControl& control) override;
  void CloseRequested() override;
  void FormDestroyed() override;

  // False where Windows would not register them.
  static bool RegisterClasses(HINSTANCE instance);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleForm(UINT message, WPARAM wParam, LPARAM lParam);

  TControl* ControlOf(HWND hwnd) const;
  HWND WindowOf(const TControl& control) const;

  void CreatePeers(TControl& control);
  void ForgetPeers(HWND gone);
  void ApplyBounds(TControl& control);
  void ApplyFormSize();
  void ApplyVisibility(TControl& control);
  void ApplyLook(TControl& control);
  void ApplyFrame();
  void Rescale(UINT dpi, const RECT& suggested);
  // The window's outer size at a density.
  SIZE OuterSize(UINT dpi) const;

  void Paint(HWND hwnd, const TWinControl& control);
  // Repaints `area` (model units, in `surface`'s coordinates) of a surface and of every child
  // window that shows that surface through.
  void InvalidateSurface(const TWinControl& surface, const TBounds& area);
  void MarkGraphicDirty(TControl& graphic);
  void FlushGraphics();

  bool Mouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  void FocusFirstTabStop();
  void MoveFocus(bool backwards);
  void KeepFocusOffHidden(const TControl& leaving);
  void FocusArrived(HWND previous);
  void ActivateForm();
  void ReportFrame();
  void ReportPosition();

  void MeasureTextAt(UINT dpi);

  TForm& form_;
  GdiTextMeasurer& measurer_;
  bool formGone_ = false;
  HWND form_hwnd_ = nullptr;
  Density density_;
  std::unordered_map<const TControl*, HWND> windows_;
  std::unordered_map<HWND, TControl*> controls_;
  RepaintTracker repaints_;
  // The mouse over each surface; those of windows gone are kept until the handler that removed
  // them has returned.
  std::unordered_map<HWND, std::unique_ptr<SurfaceMouse>> mice_;
  std::vector<std::unique_ptr<SurfaceMouse>> retiredMice_;
  FormMouse formMouse_;
  ActivationRule activation_;
  bool focusPlaced_ = false;
  HWND savedFocus_ = nullptr;
};

}  // namespace numira::win32
