#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QFocusEvent;
class QKeyEvent;

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Form.h"
#include "FormPresenter.h"
#include "PresenterPort.h"

class QWidget;

namespace numira::qt {

class FormWidget;

// The presenter's calls carried out with Qt Widgets: the form is a top-level widget, a button a
// QPushButton, a panel a widget that paints itself.
class FormPort final : public QObject, public PresenterPort {
 public:
  explicit FormPort(TForm& form);
  ~FormPort() override;
  FormPort(const FormPort&) = delete;
  FormPort& operator=(const FormPort&) = delete;

  void Show() { presenter_.Show(); }

  TForm& Form() const { return presenter_.Form(); }
  FormPresenter& Presenter() { return presenter_; }
  QWidget* Window() const;
  // The widget that shows a windowed control, or nullptr.
  QWidget* WidgetFor(const TControl& control) const;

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class FormWidget;
  // Lets go of every widget; the window goes with them.
  void ReleaseWindow();
  void WatchWindow();
  void OnFocusWindowChanged(QWindow* window);
  void OnWindowMoved();
  // The control a widget of ours shows; the form for the window.
  static TWinControl* ControlOf(QObject* widget);
  // Tab and the keys the presenter gives a meaning; true when the toolkit must not act on it.
  bool KeyPressed(QWidget* widget, const QKeyEvent& event);
  void FocusCameIn(QWidget* widget, const QFocusEvent& event);

  std::unique_ptr<FormWidget> window_;
  std::unordered_map<const TControl*, QWidget*> peers_;
  QPointer<QWindow> lastFocusWindow_;
  // The focus moving now is the presenter's own doing.
  bool settingFocus_ = false;
  // Why the presenter moves the focus: a key, or anything else.
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
  // Last, so that it is built with the port whole and goes first.
  FormPresenter presenter_;
};

}  // namespace numira::qt
