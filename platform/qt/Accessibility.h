#pragma once

#include <string>

#include "Control.h"
#include "PresenterPort.h"

namespace numira::qt {

class FormPort;

// Shows screen readers what Qt cannot see by itself: panels that paint and take their clicks
// themselves, and the labels painted on them. Call once the QApplication exists.
void InstallAccessibility();

// Carries a notice the presenter decided on to the interface it concerns, if a screen reader
// has asked for that interface.
void NotifyAccessibleChange(const FormPort& port, TControl& control, AccessibleNotice notice);
// Speaks news that nothing on screen shows, once.
void AccessibleAnnounce(const FormPort& port, const std::string& text);

}  // namespace numira::qt
