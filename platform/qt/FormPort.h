#pragma once

#include <QAccessible>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

class QFocusEvent;
class QKeyEvent;
class QPainter;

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
// QPushButton, a panel a widget that paints itself. A panel with nothing inside is drawn as a
// region of its parent's widget instead, until it needs a widget of its own: to take the focus, to
// be raised above widgets, to hold a window, or for a screen reader, which reads widgets.
class FormPort final : public QObject, public PresenterPort, public QAccessible::ActivationObserver {
 public:
  explicit FormPort(TForm& form);
  ~FormPort() override;
  FormPort(const FormPort&) = delete;
  FormPort& operator=(const FormPort&) = delete;

  void Show() { presenter_.Show(); }

  TForm& Form() const { return presenter_.Form(); }
  FormPresenter& Presenter() { return presenter_; }
  QWidget* Window() const;
  // The widget that shows a windowed control, or nullptr (none, or drawn as a region).
  QWidget* WidgetFor(const TControl& control) const;

  // Paints the regions drawn on `host`'s widget over its own surface, within the painter's clip.
  void PaintRegions(QPainter& painter, const TWinControl& host) const;
  // The mouse on `host`'s widget, in its coordinates, for the surface it means there: a region
  // drawn there, or the host. `held`: a button is down, so the holder hears it wherever it is.
  void MouseMoved(TWinControl& host, TShiftState shift, bool held, QPoint at);
  void MousePressed(TWinControl& host, TMouseButton button, QPoint at, int count);
  void MouseReleased(TWinControl& host, TMouseButton button, QPoint at);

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

  void accessibilityActiveChanged(bool active) override;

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
  QWidget* AddPeer(TWinControl& control, QWidget* peer);
  bool IsRegion(const TControl& control) const { return regions_.contains(&control); }
  // The region's own widget from now on, or the widget it already has.
  QWidget* WidgetOf(TWinControl& control);
  void GiveRegionsWidgets();
  // Repaints `area` of a region (its own coordinates) on the widget that draws it.
  void UpdateRegion(const TWinControl& region, const QRect& area);
  void UpdateRegion(const TWinControl& region);
  // The surface under `at` (in `host`'s coordinates), and where in it.
  SurfacePoint SurfaceUnder(TWinControl& host, QPoint at);
  // Where `surface` lies in `host`'s coordinates.
  static QPoint OffsetIn(const TWinControl& surface, const TWinControl& host);

  std::unique_ptr<FormWidget> window_;
  std::unordered_map<const TControl*, QWidget*> peers_;
  // A surface drawn on its parent's widget: where, as last placed, and whether shown.
  struct Region {
    QRect place;
    bool shown = false;
  };
  std::unordered_map<const TControl*, Region> regions_;
  std::vector<TWinControl*> tabStops_;
  QPointer<QWindow> lastFocusWindow_;
  // The focus moving now is the presenter's own doing.
  bool settingFocus_ = false;
  // Why the presenter moves the focus: a key, or anything else.
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
  // Last, so that it is built with the port whole and goes first.
  FormPresenter presenter_;
};

}  // namespace numira::qt
