#pragma once

#include <QPoint>

#include "Monitors.h"

namespace numira::qt {

// A form's Left and Top are measured from the primary monitor's origin, which is not the
// desktop's top-left corner when another monitor lies left of or above the primary.
QPoint PrimaryOrigin();

// Every screen, the primary first, measured from the primary's origin. Qt scales each screen
// itself, so its pixels are already the model's.
MonitorMap DesktopMonitors();

}  // namespace numira::qt
