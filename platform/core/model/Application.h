#pragma once

#include "Component.h"

namespace numira {

class TForm;

// What runs the application on a real screen. Without one the application is headless: forms
// are built and can be driven in code, and Run returns at once.
class ApplicationBackend {
 public:
  virtual void Initialize() = 0;
  // Shows the main form and handles events until Terminate.
  virtual void Run(TForm& mainForm) = 0;
  // Ends the event loop Run is in.
  virtual void Terminate() = 0;

  virtual ~ApplicationBackend() = default;
};

// Owns the forms; the first form created is the main form.
class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  ~TApplication() override;

  void Initialize();

  // The form's parts take their final shape (a label its text's size) once it is complete.
  template <typename FormClass>
  void CreateForm(FormClass*& reference) {
    {
      ReadingComponents reading;
      reference = new FormClass(this);
    }
    if (mainForm_ == nullptr) mainForm_ = reference;
  }

  void Run();
  // Ends Run. Closing the main form does this.
  void Terminate();
  bool Terminated() const { return terminated_; }

  TForm* MainForm() const { return mainForm_; }
  void SetBackend(ApplicationBackend* backend) { backend_ = backend; }

  // Frees every form, so a test can start again from nothing.
  void DestroyForms();

 private:
  ApplicationBackend* backend_ = nullptr;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* const Application;

}  // namespace numira
