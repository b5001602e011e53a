/*
 * Keeps a tree of Qt widgets in step with one form: a window for the form and child widgets for
 * its windowed controls. Controls without a window get no widget; their changes are tracked and
 * turned into repaints of the parent's widget. Changes arrive through the observer calls, which
 * find the widget in peers_ and update it, while window moves, frame sizes and activation flow
 * back into the form. Activation follows exposure or focus, as activation_ decides. After
 * FormDestroyed, form_ must not be used and no widget is left.
 */
#include "FormPresenter.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QWidget>

#include <vector>

#include "Accessibility.h"
#include "Button.h"
#include "ButtonWidget.h"
#include "ControlPainter.h"
#include "FirstPlacement.h"
#include "FormWidget.h"
#include "KeyboardFocus.h"
#include "Panel.h"
#include "QtDesktop.h"
#include "Screen.h"
#include "SurfaceWidget.h"

namespace numira::qt {
namespace {

void DetachPeer(QWidget* peer) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(peer)) surface->Detach();
  if (auto* button = dynamic_cast<ButtonWidget*>(peer)) button->Detach();
}

}  // namespace

// The window enters peers_ first, because CreatePeers looks up the parent's widget there. Tab
// order comes after the children, since it links their widgets.
FormPresenter::FormPresenter(TForm& form) : form_(form) {
  form_.SetObserver(this);
  window_ = std::make_unique<FormWidget>(form_, *this);
  window_->setObjectName(QString::fromStdString(form_.Name));
  window_->setWindowIcon(QIcon(QStringLiteral(":/numira/numira.ico")));
  peers_[&form_] = window_.get();
  for (int i = 0; i < form_.ControlCount(); ++i) CreatePeers(*form_.Controls(i));
  ApplyFrame();
  ApplyTabOrder();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormPresenter::OnFocusWindowChanged);
}

FormPresenter::~FormPresenter() {
  // form_ is a reference, so it must not be touched if the form was destroyed first.
  if (!formGone_) form_.SetObserver(nullptr);
  ReleaseWindow();
}

void FormPresenter::FormDestroyed() {
  formGone_ = true;
  // OnFocusWindowChanged uses window_ unchecked, so the connection has to end before the window is
  // released.
  disconnect(qApp, nullptr, this, nullptr);
  ReleaseWindow();
}

void FormPresenter::ReleaseWindow() {
  // peers_ owns nothing: deleting the window deletes its child widgets, so they are detached and
  // the map emptied while the pointers are still valid.
  for (auto& [control, peer] : peers_) DetachPeer(peer);
  peers_.clear();
  window_.reset();
}

QWidget* FormPresenter::Window() const { return window_.get(); }

QWidget* FormPresenter::WidgetFor(const TControl& control) const {
  const auto it = peers_.find(&control);
  return it != peers_.end() ? it->second : nullptr;
}

void FormPresenter::Show() {
  // The frame is not known yet, so this centres the client area; NoteFrame centres the frame.
  const TPoint at = FirstPlacement(form_);
  form_.Left = at.x;
  form_.Top = at.y;
  window_->move(FramePlace());
  form_.Visible.Store(true);
  FocusFirstTabStop();
  // The window exists before it shows, so its first exposure is heard.
  window_->winId();
  WatchWindow();
  window_->show();
  // If this does not activate the form, eventFilter or OnFocusWindowChanged can do so later.
  if (activation_.Shown(window_->windowHandle()->isExposed())) ActivateForm();
}

void FormPresenter::WatchWindow() {
  // There is no handle until the native window exists. Installing the same filter again does not
  // make it run twice.
  if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
}

// Expects the parent to have its widget already. The recursion keeps to this by storing a peer in
// peers_ before visiting its children.
void FormPresenter::CreatePeers(TControl& control) {
  if (!control.IsWindowed()) {
    repaints_.Track(control);
    return;
  }
  auto& windowed = static_cast<TWinControl&>(control);
  QWidget* parent = WidgetFor(*static_cast<TWinControl*>(control.Parent));
  QWidget* peer = nullptr;
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    peer = new ButtonWidget(*button, parent);
  } else {
    peer = new SurfaceWidget(windowed, parent);
  }
  peer->setObjectName(QString::fromStdString(control.Name));
  peers_[&control] = peer;
  peer->setGeometry(ToQRect(control.BoundsRect()));
  // Children of a window already on screen must be shown one by one.
  peer->setVisible(control.Visible);
  for (int i = 0; i < windowed.ControlCount(); ++i) CreatePeers(*windowed.Controls(i));
}

void FormPresenter::ControlInserted(TControl& control) {
  // With no widget for the parent there is nothing to attach to; if CreatePeers later builds the
  // parent, it builds this control too.
  if (WidgetFor(*static_cast<TWinControl*>(control.Parent)) == nullptr) return;
  CreatePeers(control);
  if (control.IsWindowed()) {
    // New widgets join the end of Qt's focus chain, so the order has to be laid down again.
    ApplyTabOrder();
  } else {
    MarkGraphicChanged(control);
  }
}

// Needs control.Parent still set, because the area a graphic leaves behind is repainted on the
// parent's widget.
void FormPresenter::ControlRemoved(TControl& control) {
  AccessibleControlRemoved(*this, control);
  if (repaints_.Tracks(control)) {
    const std::vector<TBounds> area = repaints_.Removed(control);
    if (QWidget* parent = WidgetFor(*static_cast<TWinControl*>(control.Parent)))
      parent->update(ToQRegion(area));
    return;
  }
  const auto it = peers_.find(&control);
  if (it == peers_.end()) return;
  // Must come before the erase: FocusedControl finds the focused control through peers_.
  KeepFocusOffLeaving(control);
  QWidget* peer = it->second;
  peers_.erase(it);
  // Peers of controls inside it go with it.
  for (auto p = peers_.begin(); p != peers_.end();) {
    if (peer->isAncestorOf(p->second)) {
      DetachPeer(p->second);
      p = peers_.erase(p);
    } else {
      ++p;
    }
  }
  // Deletion waits for the event loop, so the widget is cut off from its control and hidden now.
  DetachPeer(peer);
  peer->hide();
  // The removal may come from inside one of this widget's own events.
  peer->deleteLater();
}

void FormPresenter::ControlChanged(TControl& control, Change what) {
  if (!control.IsWindowed()) {
    if (repaints_.Tracks(control)) MarkGraphicChanged(control);
    AccessibleControlChanged(*this, control, what);
    return;
  }
  QWidget* peer = WidgetFor(control);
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
      if (&control == &form_) {
        window_->setWindowTitle(QString::fromStdString(form_.Caption));
        window_->update();
      } else if (auto* button = dynamic_cast<ButtonWidget*>(peer)) {
        button->SyncLook();
      } else {
        peer->update();
      }
      break;
    case Change::Order:
      peer->raise();
      break;
    case Change::Focus:
      if (auto* button = dynamic_cast<ButtonWidget*>(peer)) button->SyncFocusPolicy();
      ApplyTabOrder();
      break;
    case Change::Frame:
      ApplyFrame();
      break;
  }
  AccessibleControlChanged(*this, control, what);
}

void FormPresenter::Announce(const std::string& text) { AccessibleAnnounce(*this, text); }

// Moving a window to where it already is brings no move event. Say the primary origin and the
// window are both at (0, 0) and Left becomes -50: if FramePlace still gives (0, 0), OnWindowMoved
// is called directly and stores Left as 0.
void FormPresenter::ApplyBounds(TControl& control) {
  if (&control == &form_) {
    window_->setFixedSize(form_.ClientWidth, form_.ClientHeight);
    // A window's position is its frame's, as Left and Top are.
    if (const QPoint place = FramePlace(); window_->pos() != place) {
      window_->move(place);
    } else {
      // Kept on the desktop where it already is: Left and Top say so.
      OnWindowMoved();
    }
    return;
  }
  WidgetFor(control)->setGeometry(ToQRect(control.BoundsRect()));
}

void FormPresenter::ApplyVisibility(TControl& control) {
  if (&control == &form_) {
    window_->setVisible(form_.Visible);
    return;
  }
  if (!control.Visible) KeepFocusOffLeaving(control);
  WidgetFor(control)->setVisible(control.Visible);
}

void FormPresenter::ApplyFrame() {
  window_->setWindowTitle(QString::fromStdString(form_.Caption));
  Qt::WindowFlags flags = Qt::Window;
  if (form_.BorderStyle != bsSizeable) {
    // CustomizeWindowHint drops Qt's default decorations, so what follows is the full list. With
    // biSystemMenu and biMinimize set, the window gets a title, system menu, close and minimize
    // buttons, but no maximize button.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_.BorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.BorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form_.BorderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  // Read first, because setWindowFlags hides the window. It can also replace the native window,
  // hence the new WatchWindow before showing again.
  const bool visible = window_->isVisible();
  window_->setWindowFlags(flags);
  window_->setFixedSize(form_.ClientWidth, form_.ClientHeight);
  if (visible) {
    WatchWindow();
    window_->show();
  }
}

void FormPresenter::ApplyTabOrder() {
  const std::vector<TWinControl*> stops = TabStops(form_);
  // Links neighbours from front to back: stops A, B, C give A-B, then B-C. Starting at 1 makes an
  // empty or single-item list a no-op.
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(WidgetFor(*stops[i - 1]), WidgetFor(*stops[i]));
}

void FormPresenter::FocusFirstTabStop() {
  if (TWinControl* first = FirstFocus(form_)) WidgetFor(*first)->setFocus();
}

// Qt would pass the focus on to the next button; the core keeps it with the form.
void FormPresenter::KeepFocusOffLeaving(TControl& leaving) {
  if (TakesFocusAway(leaving, FocusedControl())) window_->setFocus();
}

TControl* FormPresenter::FocusedControl() const {
  // The focus may sit in another window of the application, in which case the search finds
  // nothing. Focus on the window itself yields the form.
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return nullptr;
  for (const auto& [control, peer] : peers_) {
    if (peer == focused) return const_cast<TControl*>(control);
  }
  return nullptr;
}

void FormPresenter::MarkGraphicChanged(const TControl& graphic) {
  if (repaints_.Changed(graphic)) {
    // Queued, so the repaint is worked out from the event loop after the code making the change
    // has returned.
    QMetaObject::invokeMethod(this, &FormPresenter::FlushGraphics, Qt::QueuedConnection);
  }
}

void FormPresenter::FlushGraphics() {
  for (const RepaintTracker::Repaint& repaint : repaints_.Flush()) {
    if (QWidget* parent = WidgetFor(*repaint.parent)) parent->update(ToQRegion(repaint.area));
  }
}

// A window is exposed only once the desktop has mapped it, and a window manager frames a window
// before it maps it: from here on the frame is known, and the first frame can show the board.
// A window is exposed only once the desktop has mapped it, and a window manager frames a window
// before it maps it: from here on the frame is known, and the first frame can show the board.
bool FormPresenter::eventFilter(QObject* watched, QEvent* event) {
  // An Expose event also arrives when a window stops being exposed, so the state is checked as
  // well.
  if (event->type() == QEvent::Expose && watched == window_->windowHandle() &&
      window_->windowHandle()->isExposed()) {
    NoteFrame();
    if (activation_.FrameKnown()) form_.Activate();
  }
  return false;
}

// Both right() and bottom() are one less than the true edge, which cancels out in the subtraction.
// A 400x300 client at (108, 130) in a 416x338 frame at (100, 100) gives 8, 30, 8 and 8.
void FormPresenter::NoteFrame() {
  const QRect frame = window_->frameGeometry();
  const QRect client = window_->geometry();
  form_.SetFrameExtents(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
  // The extents are refreshed on every call, but placement happens once, so later calls do not
  // undo a move.
  if (placedWithFrame_) return;
  placedWithFrame_ = true;
  const TPoint at = FirstPlacement(form_);
  form_.Left = at.x;
  form_.Top = at.y;
}

void FormPresenter::OnFocusWindowChanged(QWindow* window) {
  QWindow* ours = window_->windowHandle();
  if (window != nullptr && window == ours) {
    FocusFrom from = FocusFrom::Nothing;
    // A null last window after earlier focus means the focus had left the application. hadFocus_
    // counts focus on any of its windows, and both fields are updated only after this decision.
    if (lastFocusWindow_ != nullptr && lastFocusWindow_ != ours) {
      from = FocusFrom::AnotherWindowOfOurs;
    } else if (hadFocus_) {
      from = FocusFrom::AnotherProgram;
    }
    if (activation_.FocusArrived(from)) ActivateForm();
  }
  hadFocus_ = hadFocus_ || window != nullptr;
  lastFocusWindow_ = window;
}

void FormPresenter::ActivateForm() {
  NoteFrame();
  form_.Activate();
}

// Left and Top count from the primary monitor's origin. With that origin at (1920, 0), a result of
// (100, 50) becomes (2020, 50) on screen; OnWindowMoved subtracts the origin again.
QPoint FormPresenter::FramePlace() const {
  const TPoint at = FrameOnDesktop({form_.Left, form_.Top, form_.Width, form_.Height}, DesktopMonitors());
  return PrimaryOrigin() + QPoint(at.x, at.y);
}

void FormPresenter::OnWindowMoved() {
  const QPoint place = window_->frameGeometry().topLeft() - PrimaryOrigin();
  form_.Left.Store(place.x());
  form_.Top.Store(place.y());
}

void FormPresenter::OnWindowClosed() { form_.WindowClosed(); }

void FormPresenter::CloseRequested() { window_->close(); }

}  // namespace numira::qt
