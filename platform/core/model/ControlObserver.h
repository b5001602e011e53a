#pragma once

#include <string>

#include "Property.h"

namespace numira {

class TControl;
class TWinControl;

// The presentation of one form: told about every change to the controls shown in it, so it
// redoes only what a change touches.
class ControlObserver {
 public:
  virtual void ControlChanged(TControl& control, Change what) = 0;
  // The control (and what it parents) has joined the form.
  virtual void ControlInserted(TControl& control) = 0;
  // The control is leaving the form, by a new parent or by being destroyed; still whole here.
  // Each control it shows is heard leaving before it, deepest first.
  virtual void ControlRemoved(TControl& control) = 0;
  // The form asks to be closed.
  virtual void CloseRequested() = 0;
  // The form is being destroyed, its controls already gone: never touch it again.
  virtual void FormDestroyed() {}
  // News for the user of a screen reader, to be spoken once; nothing on screen changes. A
  // presentation that speaks to no assistive technology leaves it unsaid.
  virtual void Announce(const std::string& /*text*/) {}
  // A control asks for the keyboard focus; which control has it is the presentation's to say.
  virtual void FocusRequested(TWinControl& /*control*/) {}
  virtual TWinControl* FocusedControl() const { return nullptr; }

  virtual ~ControlObserver() = default;
};

}  // namespace numira
