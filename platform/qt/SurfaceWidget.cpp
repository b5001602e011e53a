#include "SurfaceWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "FormPort.h"
#include "SurfacePainter.h"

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

// Only the left button clicks; the others need no names of their own.
TMouseButton ButtonOf(const QMouseEvent& e) {
  switch (e.button()) {
    case Qt::LeftButton:
      return mbLeft;
    case Qt::RightButton:
      return mbRight;
    default:
      return mbMiddle;
  }
}

}  // namespace

SurfaceWidget::SurfaceWidget(TWinControl& control, FormPort& port, QWidget* parent)
    : QWidget(parent), control_(&control), port_(port) {
  // Every pixel is painted here, the parent's surface included where it shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // Never from a click: only the presenter gives a panel the focus, and Tab only to a tab stop.
  setFocusPolicy(Qt::NoFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  if (control_ == nullptr) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  PaintSurface(painter, *control_);
  port_.PaintRegions(painter, *control_);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  if (control_ == nullptr) return;
  port_.MouseMoved(*control_, ShiftOf(*event), event->buttons() != Qt::NoButton, event->position().toPoint());
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  if (control_ == nullptr) return;
  port_.MousePressed(*control_, ButtonOf(*event), event->position().toPoint(), 1);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (control_ == nullptr) return;
  // Qt gives the release to the widget pressed, which is the holder or draws it.
  port_.MouseReleased(*control_, ButtonOf(*event), event->position().toPoint());
}

// Qt sends the second press of a double click as an event of its own.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (control_ == nullptr) return;
  port_.MousePressed(*control_, ButtonOf(*event), event->position().toPoint(), 2);
}

void SurfaceWidget::focusInEvent(QFocusEvent* /*event*/) {}

void SurfaceWidget::focusOutEvent(QFocusEvent* /*event*/) {}

}  // namespace numira::qt
