#include "FormWidget.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QRegion>

#include "Form.h"
#include "FormPort.h"

namespace numira::qt {

FormWidget::FormWidget(TForm& form, FormPort& port) : SurfaceWidget(form, port, nullptr), port_(port) {
  // Hiding the focused button leaves the focus here, where no key does anything.
  setFocusPolicy(Qt::NoFocus);
}

void FormWidget::paintEvent(QPaintEvent* event) {
  SurfaceWidget::paintEvent(event);
  // Qt paints the children of a window painted whole in the same pass.
  if ((QRegion(rect()) - event->region()).isEmpty()) port_.Presenter().WholeWindowPainted();
}

void FormWidget::moveEvent(QMoveEvent* event) {
  SurfaceWidget::moveEvent(event);
  port_.OnWindowMoved();
}

void FormWidget::closeEvent(QCloseEvent* event) {
  port_.Presenter().WindowClosed();
  event->accept();
}

bool FormWidget::focusNextPrevChild(bool /*next*/) { return true; }

}  // namespace numira::qt
