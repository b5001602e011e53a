#include "FormWidget.h"

#include <QCloseEvent>

#include "Form.h"
#include "FormPort.h"

namespace numira::qt {

FormWidget::FormWidget(TForm& form, FormPort& port) : SurfaceWidget(form, port, nullptr), port_(port) {
  // Hiding the focused button leaves the focus here, where no key does anything.
  setFocusPolicy(Qt::NoFocus);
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
