#include "SurfaceMouse.h"

#include "SurfaceRect.h"

namespace numira {

TControl* GraphicChildAt(const TWinControl& parent, int x, int y) {
  for (int i = parent.ControlCount() - 1; i >= 0; --i) {
    TControl* child = parent.Controls(i);
    if (!child->IsWindowed() && child->Visible && child->BoundsRect().Contains(x, y)) return child;
  }
  return nullptr;
}

TControl& SurfaceMouse::TargetAt(int x, int y) const {
  TControl* child = GraphicChildAt(surface_, x, y);
  return child != nullptr ? *child : surface_;
}

bool SurfaceMouse::Inside(int x, int y) const { return SurfaceRect(surface_).Contains(x, y); }

void SurfaceMouse::Move(TShiftState shift, int x, int y) {
  TControl& target = TargetAt(x, y);
  if (&target == &surface_) {
    target.MouseMove(shift, x, y);
  } else {
    target.MouseMove(shift, x - target.Left, y - target.Top);
  }
}

void SurfaceMouse::Press(TMouseButton button, int x, int y) {
  pressed_ = button == mbLeft ? &TargetAt(x, y) : nullptr;
}

void SurfaceMouse::DoublePress() { pressed_ = nullptr; }

void SurfaceMouse::Release(TMouseButton button, int x, int y) {
  TControl* pressed = pressed_;
  pressed_ = nullptr;
  if (pressed == nullptr || button != mbLeft || !Inside(x, y)) return;
  // Compared before use: a handler may have freed the pressed control meanwhile.
  if (&TargetAt(x, y) == pressed) pressed->Click();
}

}  // namespace numira
