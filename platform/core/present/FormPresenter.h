#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AccessibleNotices.h"
#include "ActivationRule.h"
#include "ControlObserver.h"
#include "Form.h"
#include "PresenterPort.h"
#include "RepaintTracker.h"
#include "SurfaceMouse.h"

namespace numira {

// Puts one form on screen through a port and keeps it in step with the component model: which
// peers exist, what each change redoes, what repaints, where the window goes, where the focus
// is, what the mouse means and what a screen reader hears. The port only makes the calls.
class FormPresenter final : public ControlObserver {
 public:
  FormPresenter(TForm& form, PresenterPort& port);
  ~FormPresenter() override;
  FormPresenter(const FormPresenter&) = delete;
  FormPresenter& operator=(const FormPresenter&) = delete;

  // Builds the peers; the window shows with Show.
  void Build();
  // Places the window as the form's Position says, gives the first tab stop the focus, shows it.
  void Show();
  // Repaints what changed since the last flush.
  void Flush();

  TForm& Form() const { return form_; }
  bool HasPeer(const TControl& control) const { return peers_.contains(&control); }

  // What the port saw happen to the window.
  void WindowExposed();
  // The toolkit painted all of the window, every surface and control in it, as the form is now
  // (its first frame): what changed before needs no repaint of its own.
  void WholeWindowPainted();
  // The keyboard focus left for another window: where it was in the form is kept for its return.
  void WindowDeactivated();
  // The window got the keyboard focus, from another window of this program or from elsewhere. The
  // focus goes back where it was, not where the toolkit puts it.
  void FocusArrived(bool fromAnotherWindowOfOurs);
  // The user or the desktop moved the window: the frame's corner from the primary's origin.
  void WindowMoved(TPoint at);
  // The desktop's close box, or the toolkit's close after CloseWindow.
  void WindowClosed();

  // The mouse over a surface, in its own coordinates. `count` is the toolkit's number of quick
  // presses in a row ending with this one (1 when it says nothing of that).
  void MouseMove(TWinControl& surface, TShiftState shift, int x, int y);
  void MousePress(TWinControl& surface, TMouseButton button, int x, int y, int count);
  // The surface a press went to hears its release wherever it happens: the port reports the
  // release in the holder's coordinates.
  TWinControl* MouseHolder() const;
  void MouseRelease(TMouseButton button, int x, int y);
  // A control the toolkit clicked: a button by mouse, Space or its own accessibility action, any
  // control by a screen reader's press. It may come after a step took the control away.
  void ControlClicked(TWinControl& control);
  // A key pressed on the focused control, or on the form when no control has the focus; true
  // when the form or the control gave it a meaning, and the toolkit must then leave it alone.
  bool KeyDown(TWinControl& control, unsigned short key, TShiftState shift, bool repeat);
  bool KeyDown(TWinControl& control, unsigned short key, bool repeat) {
    return KeyDown(control, key, {}, repeat);
  }
  // Tab or Shift+Tab: round the form's stops, never out of the form, unless the form keeps it.
  void FocusNext(bool backwards);
  // The toolkit moved the focus by itself (a click on a button, a screen reader's request):
  // nullptr when the window itself has it.
  void FocusMoved(TWinControl* control);
  // The screen's density changed: every surface paints afresh.
  void DensityChanged();

  void ControlChanged(TControl& control, Change what) override;
  void ControlInserted(TControl& control) override;
  void ControlRemoved(TControl& control) override;
  void CloseRequested() override;
  void FormDestroyed() override;
  void Announce(const std::string& text) override;
  void FocusRequested(TWinControl& control) override;
  TWinControl* FocusedControl() const override;

 private:
  void CreatePeers(TControl& control);
  // Forgets what lies inside `control` and destroys its peers, innermost first.
  void ForgetPeers(TControl& control);
  void ApplyBounds(TWinControl& control);
  void ApplyVisibility(TWinControl& control);
  void ApplyTabOrder();
  void FocusFirstTabStop();
  void MoveFocus(TWinControl* control);
  // The control hears that the focus arrived, once for each arrival however it was reported.
  void NoteFocus(TWinControl* control);
  void KeepFocusOffLeaving(TControl& leaving);
  void MarkGraphicChanged(const TControl& graphic);
  void MarkSurfaceChanged(TWinControl& surface);
  void Repaint(const TWinControl& surface, const TBounds& area);
  void RequestFlush();
  void Tell(const AccessibleNoticeList& notices);
  void ActivateForm();
  // Tells the form its frame, and places the frame the first time it is known.
  void NoteFrame();
  // Where the frame goes for the form's Left and Top, kept on the desktop.
  TPoint FramePlace() const;
  SurfaceMouse* MouseOf(TWinControl& surface);

  TForm& form_;
  PresenterPort& port_;
  bool formGone_ = false;
  std::unordered_set<const TControl*> peers_;
  RepaintTracker repaints_;
  std::unordered_set<TWinControl*> changedSurfaces_;
  bool flushRequested_ = false;
  bool tabOrderChanged_ = false;
  AccessibleNotices accessible_;
  ActivationRule activation_;
  bool placedWithFrame_ = false;
  bool hadFocus_ = false;
  bool deactivated_ = false;
  TWinControl* savedFocus_ = nullptr;
  TWinControl* entered_ = nullptr;
  std::unordered_map<const TControl*, std::unique_ptr<SurfaceMouse>> mice_;
  FormMouse formMouse_;
  // The mice of surfaces gone: one may be running the handler that removed its surface.
  std::vector<std::unique_ptr<SurfaceMouse>> retiredMice_;
};

}  // namespace numira
