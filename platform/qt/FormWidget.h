#pragma once

#include "SurfaceWidget.h"

namespace numira::qt {

class FormPort;

// The top-level window of a form.
class FormWidget final : public SurfaceWidget {
 public:
  FormWidget(TForm& form, FormPort& port);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  FormPort& port_;
};

}  // namespace numira::qt
