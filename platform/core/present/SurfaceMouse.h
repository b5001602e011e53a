#pragma once

#include "Control.h"
#include "Events.h"

namespace numira {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Which graphic child of `parent` a point in the parent's coordinates lands on, topmost first.
TControl* GraphicChildAt(const TWinControl& parent, int x, int y);

// The mouse over one windowed control's surface. The surface paints its graphic children, so it
// hands them the mouse: a label inside a panel gets the clicks that land on it. Points are in the
// surface's own coordinates, as the presentation receives them.
class SurfaceMouse {
 public:
  explicit SurfaceMouse(TWinControl& surface) : surface_(surface) {}

  // The control under the point: the topmost graphic child there, else the surface itself.
  TControl& TargetAt(int x, int y) const;

  void Move(TShiftState shift, int x, int y);
  void Press(TMouseButton button, int x, int y);
  // The second press of a double click. It is no click; the release after it clicks nothing.
  void DoublePress();
  // A click is a left press and release on the same control, inside the surface.
  void Release(TMouseButton button, int x, int y);

 private:
  bool Inside(int x, int y) const;

  TWinControl& surface_;
  // Set by a left press, cleared by anything else.
  TControl* pressed_ = nullptr;
};

}  // namespace numira
