#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include <memory>
#include <unordered_map>
#include <vector>

#include "ActivationRule.h"
#include "ControlObserver.h"
#include "Form.h"
#include "Geometry.h"
#include "RepaintTracker.h"

class QWidget;

namespace numira::qt {

class FormWidget;

// Puts one form on screen and keeps it in step with the component model: every change of a
// control redoes only what it touches.
class FormPresenter final : public QObject, public ControlObserver {
 public:
  explicit FormPresenter(TForm& form);
  ~FormPresenter() override;
  FormPresenter(const FormPresenter&) = delete;
  FormPresenter& operator=(const FormPresenter&) = delete;

  // Builds the widgets, places the window as its Position says and shows it.
  void Show();

  TForm& Form() const { return form_; }
  QWidget* Window() const;
  // The widget that shows a windowed control, or nullptr.
  QWidget* WidgetFor(const TControl& control) const;

  void ControlChanged(TControl& control, Change what) override;
  void ControlInserted(TControl& control) override;
  void ControlRemoved(TControl& control) override;
  void CloseRequested() override;
  void FormDestroyed() override;
  void Announce(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Lets go of every widget; the window goes with them.
  void ReleaseWindow();
  friend class FormWidget;

  void CreatePeers(TControl& control);
  void ApplyBounds(TControl& control);
  void ApplyVisibility(TControl& control);
  void ApplyFrame();
  // Where the window's frame goes on screen for the form's Left and Top.
  QPoint FramePlace() const;
  void ApplyTabOrder();
  void FocusFirstTabStop();
  void KeepFocusOffLeaving(TControl& leaving);
  // The control whose widget has the keyboard focus, if any.
  TControl* FocusedControl() const;
  void MarkGraphicChanged(const TControl& graphic);
  void FlushGraphics();
  void OnFocusWindowChanged(QWindow* window);
  void WatchWindow();
  void ActivateForm();
  // Tells the form its frame, and places the frame the first time it is known.
  void NoteFrame();
  void OnWindowMoved();
  void OnWindowClosed();

  TForm& form_;
  bool formGone_ = false;
  std::unique_ptr<FormWidget> window_;
  std::unordered_map<const TControl*, QWidget*> peers_;
  RepaintTracker repaints_;
  ActivationRule activation_;
  bool hadFocus_ = false;
  bool placedWithFrame_ = false;
  QPointer<QWindow> lastFocusWindow_;
};

}  // namespace numira::qt
