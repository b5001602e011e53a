#pragma once

#include "SurfaceWidget.h"

namespace numira::qt {

class FormPresenter;

// The top-level window of a form.
class FormWidget final : public SurfaceWidget {
 public:
  FormWidget(TForm& form, FormPresenter& presenter);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  FormPresenter& presenter_;
};

}  // namespace numira::qt
