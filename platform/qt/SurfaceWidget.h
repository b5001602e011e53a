#pragma once

#include <QWidget>

#include "Control.h"

namespace numira {
class FormPresenter;
}

namespace numira::qt {

// A windowed control that paints itself: the form or a panel. It paints its graphic children
// and passes the mouse on to the presenter.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(TWinControl& control, FormPresenter& presenter, QWidget* parent);

  TWinControl* Control() const { return control_; }
  // The control is gone; the widget outlives it only until it is deleted.
  void Detach() { control_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A focused panel looks as it did: the form shows where the keyboard is.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TWinControl* control_;
  FormPresenter& presenter_;
};

}  // namespace numira::qt
