#include "Form.h"

#include <utility>

#include "Application.h"
#include "ControlObserver.h"

namespace numira {

TForm::TForm(TComponent* owner)
    : TWinControl(owner),
      ClientWidth(*this, Change::Bounds),
      ClientHeight(*this, Change::Bounds),
      BorderStyle(*this, Change::Frame, bsSizeable),
      BorderIcons(*this, Change::Frame, biSystemMenu | biMinimize | biMaximize),
      Position(*this, Change::Frame, poDesigned) {
  // A form stays hidden until the application shows it.
  Visible.Store(false);
}

TForm::~TForm() {
  // While this is still a form its presentation hears each control go, then lets go of the form.
  DestroyComponents();
  if (ControlObserver* observer = std::exchange(observer_, nullptr)) observer->FormDestroyed();
}

void TForm::Close() {
  if (observer_ != nullptr) {
    observer_->CloseRequested();
  } else {
    WindowClosed();
  }
}

void TForm::WindowClosed() {
  // The window is already gone from the screen: nothing to tell the presentation.
  Visible.Store(false);
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::Announce(const std::string& text) {
  if (observer_ != nullptr && Visible && !text.empty()) observer_->Announce(text);
}

void TForm::SetFrameExtents(int left, int top, int right, int bottom) {
  frameWidth_ = left + right;
  frameHeight_ = top + bottom;
  UpdateOuterSize();
}

void TForm::Changed(Change what) {
  if (what == Change::Bounds) UpdateOuterSize();
  TWinControl::Changed(what);
}

void TForm::UpdateOuterSize() {
  Width.Store(ClientWidth + frameWidth_);
  Height.Store(ClientHeight + frameHeight_);
}

}  // namespace numira
