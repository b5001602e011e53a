#pragma once

#include <functional>

#include "Control.h"
#include "Events.h"
#include "Geometry.h"

namespace numira {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Which graphic child of `parent` a point in the parent's coordinates lands on, topmost first.
TControl* GraphicChildAt(const TWinControl& parent, int x, int y);

// A point on a windowed control's surface, in that surface's coordinates.
struct SurfacePoint {
  TWinControl* surface = nullptr;
  TPoint at;
};

// Where a port paints windowed controls as regions of their parent, which of them is under a point
// of `surface` (in its coordinates): the innermost shown one, topmost first, as they are painted.
// `foundByToolkit` names the controls the toolkit gives windows of their own and so finds itself;
// they, and what lies inside them, are passed over.
SurfacePoint SurfaceAt(TWinControl& surface, TPoint at,
                       const std::function<bool(const TWinControl&)>& foundByToolkit);

// The mouse over one windowed control's surface. The surface paints its graphic children, so it
// hands them the mouse: a label inside a panel gets the clicks that land on it. Points are in the
// surface's own coordinates, as the presentation receives them.
class SurfaceMouse {
 public:
  explicit SurfaceMouse(TWinControl& surface) : surface_(surface) {}

  TWinControl& Surface() const { return surface_; }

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

// The mouse over all of a form's surfaces, whatever toolkit reports it. A press arrives at the
// surface under the pointer; from then until the release that surface holds the mouse, so it hears
// the release wherever the pointer is by then (the port captures the mouse meanwhile). A press
// the toolkit counts as the second of quick presses in a row is the second press of a double click
// only where it lands on the control the press before it was on.
class FormMouse {
 public:
  // `count` is the toolkit's number of quick presses in a row ending with this one (1 when it
  // says nothing of that).
  void Press(SurfaceMouse& surface, TMouseButton button, int x, int y, int count);
  // The surface that hears the release: the one pressed, else nothing (no button held).
  SurfaceMouse* Holder() const { return holder_; }
  // (x, y) are in the holder's coordinates.
  void Release(TMouseButton button, int x, int y);
  // A control or a surface that goes is never compared or called again.
  void Forget(const TControl& gone);

 private:
  SurfaceMouse* holder_ = nullptr;
  const TControl* lastPressed_ = nullptr;
};

}  // namespace numira
