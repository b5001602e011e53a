#include "FormPort.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QWidget>

#include "Accessibility.h"
#include "Button.h"
#include "ButtonWidget.h"
#include "FormWidget.h"
#include "QtDesktop.h"
#include "SurfacePainter.h"
#include "SurfaceWidget.h"

namespace numira::qt {
namespace {

void DetachPeer(QWidget* peer) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(peer)) surface->Detach();
  if (auto* button = dynamic_cast<ButtonWidget*>(peer)) button->Detach();
}

}  // namespace

FormPort::FormPort(TForm& form) : presenter_(form, *this) {
  presenter_.Build();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormPort::OnFocusWindowChanged);
}

FormPort::~FormPort() { ReleaseWindow(); }

void FormPort::FormDestroyed() {
  disconnect(qApp, nullptr, this, nullptr);
  ReleaseWindow();
}

void FormPort::ReleaseWindow() {
  for (auto& [control, peer] : peers_) DetachPeer(peer);
  peers_.clear();
  window_.reset();
}

QWidget* FormPort::Window() const { return window_.get(); }

QWidget* FormPort::WidgetFor(const TControl& control) const {
  const auto it = peers_.find(&control);
  return it != peers_.end() ? it->second : nullptr;
}

void FormPort::CreatePeer(TWinControl& control, TWinControl* parent) {
  QWidget* peer = nullptr;
  if (parent == nullptr) {
    window_ = std::make_unique<FormWidget>(static_cast<TForm&>(control), *this);
    window_->setWindowIcon(QIcon(QStringLiteral(":/numira/numira.ico")));
    peer = window_.get();
  } else if (auto* button = dynamic_cast<TButton*>(&control)) {
    peer = new ButtonWidget(*button, presenter_, WidgetFor(*parent));
  } else {
    peer = new SurfaceWidget(control, presenter_, WidgetFor(*parent));
  }
  peer->setObjectName(QString::fromStdString(control.Name));
  peers_[&control] = peer;
}

void FormPort::DestroyPeer(TWinControl& control) {
  const auto it = peers_.find(&control);
  if (it == peers_.end()) return;
  QWidget* peer = it->second;
  peers_.erase(it);
  DetachPeer(peer);
  peer->hide();
  // The removal may come from inside one of this widget's own events.
  peer->deleteLater();
}

void FormPort::PlacePeer(TWinControl& control) {
  if (&control == &Form()) {
    window_->setFixedSize(Form().ClientWidth, Form().ClientHeight);
  } else {
    WidgetFor(control)->setGeometry(ToQRect(control.BoundsRect()));
  }
}

void FormPort::ShowPeer(TWinControl& control, bool visible) { WidgetFor(control)->setVisible(visible); }

void FormPort::RaisePeer(TWinControl& control) { WidgetFor(control)->raise(); }

void FormPort::SyncText(TWinControl& control) {
  if (&control == &Form()) {
    window_->setWindowTitle(QString::fromStdString(Form().Caption));
  } else if (auto* button = dynamic_cast<ButtonWidget*>(WidgetFor(control))) {
    button->SyncLook();
  }
}

void FormPort::SetTabOrder(const std::vector<TWinControl*>& stops) {
  for (const auto& [control, peer] : peers_) {
    if (auto* button = dynamic_cast<ButtonWidget*>(peer)) button->SyncFocusPolicy();
  }
  for (std::size_t i = 1; i < stops.size(); ++i)
    QWidget::setTabOrder(WidgetFor(*stops[i - 1]), WidgetFor(*stops[i]));
}

void FormPort::SyncFrame() {
  const TForm& form = Form();
  Qt::WindowFlags flags = Qt::Window;
  if (form.BorderStyle != bsSizeable) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.BorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.BorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form.BorderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  const bool visible = window_->isVisible();
  window_->setWindowFlags(flags);
  window_->setFixedSize(form.ClientWidth, form.ClientHeight);
  if (visible) {
    WatchWindow();
    window_->show();
  }
}

void FormPort::Invalidate(TWinControl& surface, const TBounds& area) {
  if (QWidget* peer = WidgetFor(surface)) peer->update(ToQRect(area));
}

void FormPort::RequestFlush() {
  QMetaObject::invokeMethod(
      this, [this] { presenter_.Flush(); }, Qt::QueuedConnection);
}

void FormPort::SetFocus(TWinControl* control) {
  QWidget* peer = control != nullptr ? WidgetFor(*control) : window_.get();
  if (peer != nullptr) peer->setFocus();
}

TWinControl* FormPort::FocusedControl() const {
  // The window's own focus child: it keeps it while another window has the keyboard.
  QWidget* focused = window_ != nullptr ? window_->focusWidget() : nullptr;
  if (focused == nullptr) return nullptr;
  for (const auto& [control, peer] : peers_) {
    if (peer == focused) return static_cast<TWinControl*>(const_cast<TControl*>(control));
  }
  return nullptr;
}

bool FormPort::ShowWindow() {
  // The window exists before it shows, so its first exposure is heard.
  window_->winId();
  WatchWindow();
  window_->show();
  return window_->windowHandle()->isExposed();
}

void FormPort::WatchWindow() {
  if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
}

void FormPort::CloseWindow() { window_->close(); }

TPoint FormPort::FramePosition() const {
  const QPoint at = window_->pos() - PrimaryOrigin();
  return {at.x(), at.y()};
}

void FormPort::MoveFrame(TPoint at) { window_->move(PrimaryOrigin() + QPoint(at.x, at.y)); }

FrameExtents FormPort::Frame() const {
  const QRect frame = window_->frameGeometry();
  const QRect client = window_->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

MonitorMap FormPort::Monitors() const { return DesktopMonitors(); }

void FormPort::NotifyAccessible(TControl& control, AccessibleNotice notice) {
  NotifyAccessibleChange(*this, control, notice);
}

void FormPort::Announce(const std::string& text) { AccessibleAnnounce(*this, text); }

// A window is exposed only once the desktop has mapped it, and a window manager frames a window
// before it maps it: from here on the frame is known, and the first frame can show the board.
bool FormPort::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == window_->windowHandle() &&
      window_->windowHandle()->isExposed()) {
    presenter_.WindowExposed();
  }
  return false;
}

void FormPort::OnFocusWindowChanged(QWindow* window) {
  QWindow* ours = window_ != nullptr ? window_->windowHandle() : nullptr;
  if (window != nullptr && window == ours) {
    presenter_.FocusArrived(lastFocusWindow_ != nullptr && lastFocusWindow_ != ours);
  } else if (lastFocusWindow_ != nullptr && lastFocusWindow_ == ours) {
    presenter_.WindowDeactivated();
  }
  lastFocusWindow_ = window;
}

void FormPort::OnWindowMoved() {
  const QPoint place = window_->frameGeometry().topLeft() - PrimaryOrigin();
  presenter_.WindowMoved({place.x(), place.y()});
}

}  // namespace numira::qt
