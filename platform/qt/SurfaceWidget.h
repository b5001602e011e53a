#pragma once

#include <QWidget>

#include "Control.h"
#include "SurfaceMouse.h"

namespace numira::qt {

// A windowed control that paints itself: the form or a panel. It paints its graphic children
// and passes the mouse on to the control's own mouse rules.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(TWinControl& control, QWidget* parent);

  TWinControl* Control() const { return control_; }
  // The control is gone; the widget outlives it only until it is deleted.
  void Detach() { control_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TWinControl* control_;
  SurfaceMouse mouse_;
};

}  // namespace numira::qt
