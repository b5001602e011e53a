/*
 * Reads Qt's screens afresh on each call and keeps nothing between calls, so a changed monitor
 * layout shows in the next answer.
 */
#include "QtDesktop.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <vector>

#include "Font.h"

namespace numira::qt {

QPoint PrimaryOrigin() { return QGuiApplication::primaryScreen()->geometry().topLeft(); }

MonitorMap DesktopMonitors() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QPoint origin = PrimaryOrigin();
  std::vector<Monitor> monitors;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // With the primary at (1920, 0), a screen at (0, 0) gets left -1920.
    const QRect r = screen->geometry().translated(-origin);
    const Monitor m{{r.x(), r.y(), r.width(), r.height()}, kDesignPixelsPerInch};
    if (screen == primary) {
      monitors.insert(monitors.begin(), m);
    } else {
      monitors.push_back(m);
    }
  }
  return MonitorMap(std::move(monitors));
}

}  // namespace numira::qt
