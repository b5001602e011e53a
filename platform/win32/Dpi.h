#pragma once

#include "Win32.h"

#include "Geometry.h"
#include "Monitors.h"

namespace numira::win32 {

// The model is laid out at 96 pixels per inch; the window shows it at its monitor's density.
class Density {
 public:
  explicit Density(UINT dpi = USER_DEFAULT_SCREEN_DPI) : dpi_(dpi) {}
  UINT Dpi() const { return dpi_; }

  int ToScreen(int modelPixels) const { return ModelToScreen(modelPixels, static_cast<int>(dpi_)); }
  int ToModel(int screenPixels) const { return ScreenToModel(screenPixels, static_cast<int>(dpi_)); }
  // Edges are scaled, not sizes, so that neighbouring controls stay neighbours.
  RECT ToScreen(const TBounds& bounds) const;

 private:
  UINT dpi_;
};

// The density the window is shown at; the system's where Windows cannot tell per window.
UINT WindowDpi(HWND window);

// Every monitor with its own density, the primary first, as last read from Windows.
MonitorMap DesktopMonitors();
// The next DesktopMonitors reads them again: Windows said they changed.
void ForgetMonitors();

// The outer rectangle of a window whose client area is `client`, at that density.
RECT OuterForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace numira::win32
