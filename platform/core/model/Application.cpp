/*
 * Holds the one application object, which owns the forms and passes its run calls to a backend
 * when one is set.
 */
#include "Application.h"

#include "Form.h"

namespace numira {
namespace {
TApplication theApplication;
}  // namespace

TApplication* const Application = &theApplication;

TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() {
  if (backend_ != nullptr) backend_->Initialize();
}

void TApplication::Run() {
  terminated_ = false;
  if (backend_ != nullptr && mainForm_ != nullptr) backend_->Run(*mainForm_);
}

void TApplication::Terminate() {
  terminated_ = true;
  if (backend_ != nullptr) backend_->Terminate();
}

void TApplication::DestroyForms() {
  // Cleared first, so MainForm never returns a form that is being destroyed.
  mainForm_ = nullptr;
  DestroyComponents();
}

}  // namespace numira
