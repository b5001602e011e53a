#pragma once

#include <QWidget>

#include "Control.h"

namespace numira::qt {

class FormPort;

// A windowed control that paints itself: the form or a panel. It paints its graphic children and
// the surfaces drawn on it, and passes the mouse on to the port.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(TWinControl& control, FormPort& port, QWidget* parent);

  TWinControl* Control() const { return control_; }
  FormPort& Port() const { return port_; }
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
  FormPort& port_;
};

}  // namespace numira::qt
