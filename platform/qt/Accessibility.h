#pragma once

#include <functional>
#include <string>

#include "Control.h"
#include "Property.h"

namespace numira::qt {

class FormPresenter;

// What a control is to assistive technology where its kind alone does not say: the component
// model knows panels, only the program knows that a panel is a number one marks or a warning.
struct AccessibleTraits {
  enum class Kind { Plain, CheckBox, Alert };
  Kind kind = Kind::Plain;
  bool checked = false;
};
using AccessibleDescriber = std::function<AccessibleTraits(const TControl&)>;

// The program's word on its own controls; without one every panel is a plain pane or button.
void SetAccessibleDescriber(AccessibleDescriber describe);

// Shows screen readers what Qt cannot see by itself: panels that paint and take their clicks
// themselves, and the labels painted on them. Call once the QApplication exists.
void InstallAccessibility();

// Tells screen readers about a change once the widgets show it.
void AccessibleControlChanged(const FormPresenter& presenter, TControl& control, Change what);
// Speaks news that nothing on screen shows, once.
void AccessibleAnnounce(const FormPresenter& presenter, const std::string& text);
// A painted control is leaving its parent; still whole here.
void AccessibleControlRemoved(const FormPresenter& presenter, TControl& control);

}  // namespace numira::qt
