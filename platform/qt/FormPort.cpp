#include "FormPort.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "Accessibility.h"
#include "Button.h"
#include "ButtonWidget.h"
#include "FormWidget.h"
#include "ProgramIcon.h"
#include "QtDesktop.h"
#include "SurfacePainter.h"
#include "SurfaceWidget.h"

namespace numira::qt {
namespace {

void DetachPeer(QWidget* peer) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(peer)) surface->Detach();
  if (auto* button = dynamic_cast<ButtonWidget*>(peer)) button->Detach();
}

// The keys the presenter hears; 0 for the rest.
unsigned short VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    case Qt::Key_Space:
      return vkSpace;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    default:
      return 0;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Add(ShiftFlag::Shift);
  if (modifiers & Qt::AltModifier) s.Add(ShiftFlag::Alt);
  if (modifiers & Qt::ControlModifier) s.Add(ShiftFlag::Ctrl);
  return s;
}

}  // namespace

FormPort::FormPort(TForm& form) : presenter_(form, *this) {
  QAccessible::installActivationObserver(this);
  presenter_.Build();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &FormPort::OnFocusWindowChanged);
}

FormPort::~FormPort() {
  QAccessible::removeActivationObserver(this);
  ReleaseWindow();
}

void FormPort::FormDestroyed() {
  disconnect(qApp, nullptr, this, nullptr);
  ReleaseWindow();
}

void FormPort::ReleaseWindow() {
  for (auto& [control, peer] : peers_) DetachPeer(peer);
  peers_.clear();
  regions_.clear();
  window_.reset();
}

QWidget* FormPort::Window() const { return window_.get(); }

QWidget* FormPort::WidgetFor(const TControl& control) const {
  const auto it = peers_.find(&control);
  return it != peers_.end() ? it->second : nullptr;
}

void FormPort::CreatePeer(TWinControl& control, TWinControl* parent) {
  if (parent == nullptr) {
    window_ = std::make_unique<FormWidget>(static_cast<TForm&>(control), *this);
    // The application's icon, when it has one, is every window's already.
    if (QApplication::windowIcon().isNull()) window_->setWindowIcon(ProgramIcon());
    AddPeer(control, window_.get());
    return;
  }
  // A window goes inside a widget.
  QWidget* holder = WidgetOf(*parent);
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    AddPeer(control, new ButtonWidget(*button, presenter_, holder));
  } else if (QAccessible::isActive() || control.ControlCount() > 0) {
    // What lies inside a surface is read and found through its widget.
    AddPeer(control, new SurfaceWidget(control, *this, holder));
  } else {
    regions_[&control] = {};
  }
}

QWidget* FormPort::AddPeer(TWinControl& control, QWidget* peer) {
  peer->setObjectName(QString::fromStdString(control.Name));
  // Its keys and focus are heard before Qt's own handling acts on them.
  peer->installEventFilter(this);
  peers_[&control] = peer;
  return peer;
}

QWidget* FormPort::WidgetOf(TWinControl& control) {
  const auto it = regions_.find(&control);
  if (it == regions_.end()) return WidgetFor(control);
  const Region region = it->second;
  regions_.erase(it);
  QWidget* peer = AddPeer(control, new SurfaceWidget(control, *this, WidgetOf(*control.Parent)));
  peer->setGeometry(region.place);
  const bool stop = std::find(tabStops_.begin(), tabStops_.end(), &control) != tabStops_.end();
  peer->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
  // A region lay beneath every widget beside it, and so does its widget; it paints the same.
  peer->lower();
  peer->setVisible(region.shown);
  return peer;
}

void FormPort::GiveRegionsWidgets() {
  // Parents first, and each one's children from the top down, so that the widgets, each put at
  // the bottom, stack as the regions were painted.
  std::vector<TWinControl*> surfaces{&Form()};
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    for (int j = surfaces[i]->ControlCount() - 1; j >= 0; --j) {
      if (TControl* child = surfaces[i]->Controls(j); child->IsWindowed())
        surfaces.push_back(static_cast<TWinControl*>(child));
    }
  }
  for (TWinControl* surface : surfaces) {
    if (IsRegion(*surface)) WidgetOf(*surface);
  }
}

void FormPort::accessibilityActiveChanged(bool active) {
  if (active && window_ != nullptr) GiveRegionsWidgets();
}

void FormPort::UpdateRegion(const TWinControl& region, const QRect& area) {
  const Region& drawn = regions_.at(&region);
  QWidget* host = region.Parent != nullptr ? WidgetFor(*region.Parent) : nullptr;
  if (host == nullptr || !drawn.shown) return;
  host->update(area.intersected(QRect(QPoint(0, 0), drawn.place.size())).translated(drawn.place.topLeft()));
}

void FormPort::UpdateRegion(const TWinControl& region) {
  UpdateRegion(region, QRect(QPoint(0, 0), regions_.at(&region).place.size()));
}

QPoint FormPort::OffsetIn(const TWinControl& surface, const TWinControl& host) {
  QPoint offset;
  for (const TControl* c = &surface; c != &host && c != nullptr; c = c->Parent)
    offset += QPoint(c->Left, c->Top);
  return offset;
}

void FormPort::PaintRegions(QPainter& painter, const TWinControl& host) const {
  if (regions_.empty()) return;
  const QRect damage = painter.clipBoundingRect().toAlignedRect();
  // Each region is clipped to its part of the damage and moved to its place, and nothing else of
  // the painter's is left to the next one than what each drawing sets for itself: no save and
  // restore around each, and a board's numbers keep the face they share.
  const QRegion clip = painter.clipRegion();
  // A damage of one rectangle, as the first frame's is, clips each region to a rectangle too,
  // without a region made for each.
  const bool rectangular = clip.rectCount() == 1;
  for (int i = 0; i < host.ControlCount(); ++i) {
    const TControl* child = host.Controls(i);
    const auto it = regions_.find(child);
    if (it == regions_.end() || !it->second.shown) continue;
    const QRect place = it->second.place;
    const QRect part = place.intersected(damage);
    if (part.isEmpty()) continue;
    // What its own widget would paint, where that widget would be; what shows through from the
    // host is painted already.
    if (rectangular) {
      painter.setClipRect(clip.boundingRect().intersected(part));
    } else {
      painter.setClipRegion(clip.intersected(part));
    }
    painter.translate(place.topLeft());
    PaintSurfaceOverParent(painter, static_cast<const TWinControl&>(*child));
    painter.translate(-place.topLeft());
  }
  painter.setClipRegion(clip);
}

SurfacePoint FormPort::SurfaceUnder(TWinControl& host, QPoint at) {
  // A widget is Qt's to find; the regions drawn on this one are ours.
  return SurfaceAt(host, {at.x(), at.y()}, [this](const TWinControl& c) { return !IsRegion(c); });
}

void FormPort::MouseMoved(TWinControl& host, TShiftState shift, bool held, QPoint at) {
  // A held button keeps the mouse with the surface pressed, as Qt keeps it with a pressed widget.
  if (TWinControl* holder = presenter_.MouseHolder(); held && holder != nullptr) {
    const QPoint in = at - OffsetIn(*holder, host);
    presenter_.MouseMove(*holder, shift, in.x(), in.y());
    return;
  }
  const SurfacePoint under = SurfaceUnder(host, at);
  presenter_.MouseMove(*under.surface, shift, under.at.x, under.at.y);
}

void FormPort::MousePressed(TWinControl& host, TMouseButton button, QPoint at, int count) {
  const SurfacePoint under = SurfaceUnder(host, at);
  presenter_.MousePress(*under.surface, button, under.at.x, under.at.y, count);
}

void FormPort::MouseReleased(TWinControl& host, TMouseButton button, QPoint at) {
  const TWinControl* holder = presenter_.MouseHolder();
  const QPoint in = holder != nullptr ? at - OffsetIn(*holder, host) : at;
  presenter_.MouseRelease(button, in.x(), in.y());
}

void FormPort::DestroyPeer(TWinControl& control) {
  if (IsRegion(control)) {
    UpdateRegion(control);
    regions_.erase(&control);
    return;
  }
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
  if (IsRegion(control)) {
    UpdateRegion(control);
    regions_.at(&control).place = ToQRect(control.BoundsRect());
    UpdateRegion(control);
  } else if (&control == &Form()) {
    window_->setFixedSize(Form().ClientWidth, Form().ClientHeight);
  } else {
    WidgetFor(control)->setGeometry(ToQRect(control.BoundsRect()));
  }
}

void FormPort::ShowPeer(TWinControl& control, bool visible) {
  if (!IsRegion(control)) {
    WidgetFor(control)->setVisible(visible);
    return;
  }
  Region& region = regions_.at(&control);
  if (region.shown == visible) return;
  // Hidden, it still repaints where it was.
  region.shown = true;
  UpdateRegion(control);
  region.shown = visible;
}

void FormPort::RaisePeer(TWinControl& control) { WidgetOf(control)->raise(); }

void FormPort::SyncText(TWinControl& control) {
  if (&control == &Form()) {
    window_->setWindowTitle(QString::fromStdString(Form().Caption));
  } else if (auto* button = dynamic_cast<ButtonWidget*>(WidgetFor(control))) {
    button->SyncLook();
  }
}

void FormPort::SetTabOrder(const std::vector<TWinControl*>& stops) {
  tabStops_ = stops;
  for (const auto& [control, peer] : peers_) {
    if (auto* button = dynamic_cast<ButtonWidget*>(peer)) {
      button->SyncFocusPolicy();
    } else if (peer != window_.get()) {
      // What Qt tells a screen reader can be reached by keyboard; a click never focuses a panel.
      const bool stop = std::find(stops.begin(), stops.end(), control) != stops.end();
      peer->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
    }
  }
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
  if (IsRegion(surface)) {
    UpdateRegion(surface, ToQRect(area));
  } else if (QWidget* peer = WidgetFor(surface)) {
    peer->update(ToQRect(area));
  }
}

void FormPort::RequestFlush() {
  QMetaObject::invokeMethod(
      this, [this] { presenter_.Flush(); }, Qt::QueuedConnection);
}

void FormPort::SetFocus(TWinControl* control) {
  QWidget* peer = control != nullptr ? WidgetOf(*control) : window_.get();
  if (peer == nullptr) return;
  const bool outer = settingFocus_;
  settingFocus_ = true;
  peer->setFocus(focusReason_);
  settingFocus_ = outer;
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

bool FormPort::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return watched->isWidgetType() &&
             KeyPressed(static_cast<QWidget*>(watched), static_cast<QKeyEvent&>(*event));
    case QEvent::FocusIn:
      if (watched->isWidgetType())
        FocusCameIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent&>(*event));
      break;
    case QEvent::Expose:
      // A window is exposed only once the desktop has mapped it, and a window manager frames a
      // window before it maps it: from here on the frame is known, and the first frame can show
      // the board.
      if (window_ != nullptr && watched == window_->windowHandle() && window_->windowHandle()->isExposed()) {
        presenter_.WindowExposed();
      }
      break;
    default:
      break;
  }
  return false;
}

TWinControl* FormPort::ControlOf(QObject* widget) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(widget)) return surface->Control();
  if (auto* button = dynamic_cast<ButtonWidget*>(widget)) return button->Control();
  return nullptr;
}

bool FormPort::KeyPressed(QWidget* widget, const QKeyEvent& event) {
  TWinControl* control = ControlOf(widget);
  // A key the focused widget leaves goes on to its parents: it was heard where it was pressed.
  // The window's own focus child, as Qt sends it the keys even where no desktop activates the
  // window; with none, the window itself hears them.
  QWidget* focused = window_ != nullptr ? window_->focusWidget() : nullptr;
  if (control == nullptr || widget != (focused != nullptr ? focused : window_.get())) return false;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
  // A focus the keyboard moves is one Qt shows on the button it reaches.
  const Qt::FocusReason outer = focusReason_;
  bool used = true;
  if (tab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    const bool backwards = event.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    focusReason_ = backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    presenter_.FocusNext(backwards);
  } else {
    const unsigned short key = VirtualKey(event.key());
    focusReason_ = Qt::ShortcutFocusReason;
    used = key != 0 && presenter_.KeyDown(*control, key, ShiftOf(modifiers), event.isAutoRepeat());
  }
  focusReason_ = outer;
  return used;
}

// A click on a button or a screen reader's request moved the focus. The window's return puts its
// own focus child back, which the presenter hears of as the window's arrival.
void FormPort::FocusCameIn(QWidget* widget, const QFocusEvent& event) {
  if (settingFocus_ || event.reason() == Qt::ActiveWindowFocusReason) return;
  TWinControl* control = ControlOf(widget);
  if (control == nullptr) return;
  presenter_.FocusMoved(control != &Form() ? control : nullptr);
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
