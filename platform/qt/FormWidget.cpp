#include "FormWidget.h"

#include <QCloseEvent>

#include "Form.h"
#include "FormPresenter.h"

namespace numira::qt {

FormWidget::FormWidget(TForm& form, FormPresenter& presenter)
    : SurfaceWidget(form, nullptr), presenter_(presenter) {
  // Hiding the focused button leaves the focus here, where no key does anything.
  setFocusPolicy(Qt::NoFocus);
}

void FormWidget::moveEvent(QMoveEvent* event) {
  SurfaceWidget::moveEvent(event);
  presenter_.OnWindowMoved();
}

void FormWidget::closeEvent(QCloseEvent* event) {
  presenter_.OnWindowClosed();
  event->accept();
}

}  // namespace numira::qt
