#pragma once

#include <string>

#include "Control.h"
#include "Property.h"

namespace numira::qt {

class FormPresenter;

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
