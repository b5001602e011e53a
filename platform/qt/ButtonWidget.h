#pragma once

#include <QPushButton>

#include "Button.h"

namespace numira {
class FormPresenter;
}

namespace numira::qt {

// A real push button: focus, Space and Enter, tab order, the desktop's style, accessibility.
class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(TButton& control, FormPresenter& presenter, QWidget* parent);

  TButton* Control() const { return control_; }
  void Detach() { control_ = nullptr; }
  // Takes caption, font and colours from the control.
  void SyncLook();
  // A tab stop takes the focus from Tab and clicks; any other button from clicks only.
  void SyncFocusPolicy();

 private:
  TButton* control_;
  FormPresenter& presenter_;
};

}  // namespace numira::qt
