#pragma once

#include "Geometry.h"

namespace numira {

// The size of the whole virtual desktop (every monitor), measured from the primary monitor's
// origin. The presentation reports it; headless code sees a fixed desktop.
class DesktopSource {
 public:
  virtual int DesktopWidth() const = 0;
  virtual int DesktopHeight() const = 0;

  virtual ~DesktopSource() = default;
};

class TScreen {
 public:
  int DesktopWidth() const;
  int DesktopHeight() const;

  // nullptr restores the fixed desktop.
  void SetSource(const DesktopSource* source) { source_ = source; }

 private:
  const DesktopSource* source_ = nullptr;
};

extern TScreen* const Screen;

// Where a window's frame goes on a desktop, both measured from the primary monitor's origin.
// Centring on the whole desktop from the primary's origin overshoots by as much as the primary
// lies right of or below the desktop's corner, so a frame that would cross the desktop's far
// edge is moved back. A frame larger than the desktop stays where centring put it.
TBounds KeptOnDesktop(TBounds frame, TBounds desktop);

}  // namespace numira
