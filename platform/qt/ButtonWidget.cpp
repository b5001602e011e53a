#include "ButtonWidget.h"

#include <QPalette>

#include "FontMapping.h"
#include "FormPresenter.h"

namespace numira::qt {

ButtonWidget::ButtonWidget(TButton& control, FormPresenter& presenter, QWidget* parent)
    : QPushButton(parent), control_(&control), presenter_(presenter) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (control_ != nullptr) presenter_.ControlClicked(*control_);
  });
  // Its text and look come from the presenter, which syncs them as soon as the peer exists.
  SyncFocusPolicy();
}

void ButtonWidget::SyncLook() {
  if (control_ == nullptr) return;
  const QString caption = QString::fromStdString(control_->Caption);
  setText(caption);
  setFont(ToQFont(control_->Font.InPixels(), caption));
  // The caption's colour is designed for a light face, so the face is designed too: a dark
  // desktop palette would leave a navy caption on dark grey. The palette derived from the face
  // keeps the style's focus and press shading visible on it.
  QPalette palette(ToQColor(clBtnFace));
  palette.setColor(QPalette::ButtonText, ToQColor(control_->Font.Color));
  setPalette(palette);
}

void ButtonWidget::SyncFocusPolicy() {
  if (control_ == nullptr) return;
  setFocusPolicy(control_->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace numira::qt
