#include "ButtonWidget.h"

#include <QKeyEvent>
#include <QPalette>

#include "FontMapping.h"

namespace numira::qt {

ButtonWidget::ButtonWidget(TButton& control, QWidget* parent) : QPushButton(parent), control_(&control) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (control_ != nullptr) control_->Click();
  });
  SyncLook();
}

void ButtonWidget::SyncLook() {
  if (control_ == nullptr) return;
  setText(QString::fromStdString(control_->Caption));
  setFont(ToQFont(control_->Font));
  QPalette palette = this->palette();
  palette.setColor(QPalette::ButtonText, ToQColor(control_->Font.Color));
  setPalette(palette);
  setFocusPolicy(control_->TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// A focused button is pressed by Enter as well as by Space, as desktop users expect.
void ButtonWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!event->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace numira::qt
