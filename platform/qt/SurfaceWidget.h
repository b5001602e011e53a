#pragma once

#include <QWidget>

#include "Control.h"

namespace numira::qt {

// A windowed control that paints itself: the form or a panel. It paints its graphic children
// and hands them the mouse, so a label inside a panel gets the clicks that land on it.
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
  // The graphic child under the point, else the control itself.
  TControl* TargetAt(const QPoint& point) const;
  bool StillHere(const TControl* target) const;

  TWinControl* control_;
  // Set by a press, cleared by anything else: a click is a press and release on one control.
  TControl* pressed_ = nullptr;
};

}  // namespace numira::qt
