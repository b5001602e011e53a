#include "SurfaceWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ControlPainter.h"

namespace numira::qt {
namespace {

TShiftState ShiftOf(const QMouseEvent& e) {
  TShiftState s;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) s.Add(ShiftFlag::Shift);
  if (m & Qt::AltModifier) s.Add(ShiftFlag::Alt);
  if (m & Qt::ControlModifier) s.Add(ShiftFlag::Ctrl);
  const Qt::MouseButtons b = e.buttons();
  if (b & Qt::LeftButton) s.Add(ShiftFlag::Left);
  if (b & Qt::RightButton) s.Add(ShiftFlag::Right);
  if (b & Qt::MiddleButton) s.Add(ShiftFlag::Middle);
  return s;
}

}  // namespace

SurfaceWidget::SurfaceWidget(TWinControl& control, QWidget* parent) : QWidget(parent), control_(&control) {
  // Every pixel is painted here, the parent's surface included where it shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  if (control_ == nullptr) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  PaintSurface(painter, *control_);
}

TControl* SurfaceWidget::TargetAt(const QPoint& point) const {
  TControl* child = GraphicChildAt(*control_, point.x(), point.y());
  return child != nullptr ? child : control_;
}

bool SurfaceWidget::StillHere(const TControl* target) const {
  return target == control_ || control_->HasChild(target);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  if (control_ == nullptr) return;
  const QPoint at = event->position().toPoint();
  TControl* target = TargetAt(at);
  const int x = target == control_ ? at.x() : at.x() - target->Left;
  const int y = target == control_ ? at.y() : at.y() - target->Top;
  target->MouseMove(ShiftOf(*event), x, y);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = nullptr;
  if (control_ == nullptr || event->button() != Qt::LeftButton) return;
  pressed_ = TargetAt(event->position().toPoint());
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  TControl* pressed = pressed_;
  pressed_ = nullptr;
  if (control_ == nullptr || pressed == nullptr || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (!rect().contains(at) || !StillHere(pressed) || TargetAt(at) != pressed) return;
  pressed->Click();
}

// The second press of a double-click is not a click; without a handler of its own it does nothing.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) { pressed_ = nullptr; }

}  // namespace numira::qt
