#pragma once

#include "SurfaceWidget.h"

namespace numira::qt {

class FormPort;

// The top-level window of a form.
class FormWidget final : public SurfaceWidget {
 public:
  FormWidget(TForm& form, FormPort& port);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Tab, a button's arrows and a hidden focus would each move the focus along Qt's chain; only
  // the presenter moves it.
  bool focusNextPrevChild(bool next) override;

 private:
  FormPort& port_;
};

}  // namespace numira::qt
