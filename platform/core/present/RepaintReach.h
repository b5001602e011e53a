#pragma once

#include <vector>

#include "Control.h"

namespace numira {

struct SurfaceArea {
  const TWinControl* surface;
  TBounds area;  // in the surface's own coordinates
  friend bool operator==(const SurfaceArea&, const SurfaceArea&) = default;
};

// Where a repaint of part of a surface shows: on the surface itself, clipped to it, and through every
// shown panel on it that paints its parent's surface beneath it (ParentBackground), and so on
// inward. Windowing systems that leave each window to paint itself must repaint all of these.
std::vector<SurfaceArea> RepaintReach(const TWinControl& surface, const TBounds& area);

}  // namespace numira
