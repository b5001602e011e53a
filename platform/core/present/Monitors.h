#pragma once

#include <vector>

#include "Geometry.h"

namespace numira {

// The model is laid out at 96 pixels per inch; a screen shows it at its own density. A model
// edge lands on the nearest screen pixel (halves up), so that neighbouring controls stay
// neighbours.
int ModelToScreen(int modelPixels, int dpi);
// The model pixel that the screen pixel shows: the last one whose edge lies at or before it. A
// point is never given to a control that is painted only from the next pixel on.
int ScreenToModel(int screenPixels, int dpi);

// A monitor as the toolkit reports it: its rectangle in screen pixels, measured from the primary
// monitor's top-left corner, and its density.
struct Monitor {
  TBounds screen;
  int dpi = 96;
};

// The desktop in model pixels. Each monitor keeps its top-left corner where the screen has it
// and shows model pixels at its own density from there, so a position is scaled by the density
// of the monitor it lies on, not by the density of whatever window asks.
class MonitorMap {
 public:
  // The primary first; an empty list is one 1280 x 800 monitor at 96 dpi.
  explicit MonitorMap(std::vector<Monitor> monitors);

  // The smallest rectangle holding every monitor, measured from the primary's corner.
  TBounds Desktop() const;
  // The monitor a model point lies on, else the nearest one.
  const Monitor& MonitorAt(TPoint model) const;
  TPoint ToScreen(TPoint model) const;
  TPoint ToModel(TPoint screen) const;

  static TBounds ModelRect(const Monitor& monitor);

 private:
  std::vector<Monitor> monitors_;
};

// Where a form's outer frame at `frame` (model pixels) is shown: on the desktop. Centring on
// the whole desktop from the primary's corner overshoots by as much as the primary lies right
// of or below the desktop's corner, so a frame that would cross the desktop's far edge comes back
// inside. A frame larger than the desktop stays where it was put.
TPoint FrameOnDesktop(const TBounds& frame, const MonitorMap& monitors);

}  // namespace numira
