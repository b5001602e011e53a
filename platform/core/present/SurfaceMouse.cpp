/*
 * Routes mouse events from a form's surfaces to the controls painted on them. SurfaceAt finds the
 * surface under a point, SurfaceMouse picks the graphic child there and makes a click of a
 * matching press and release, and FormMouse remembers, across surfaces, which one holds the mouse
 * and which control was pressed last. FormMouse keeps bare pointers, so Forget has to run whenever
 * a control or surface goes.
 */
#include "SurfaceMouse.h"

#include <utility>

#include "SurfaceRect.h"

namespace numira {

TControl* GraphicChildAt(const TWinControl& parent, int x, int y) {
  // Backwards, because later children are painted over earlier ones.
  for (int i = parent.ControlCount() - 1; i >= 0; --i) {
    TControl* child = parent.Controls(i);
    if (!child->IsWindowed() && child->Visible && child->BoundsRect().Contains(x, y)) return child;
  }
  return nullptr;
}

SurfacePoint SurfaceAt(TWinControl& surface, TPoint at,
                       const std::function<bool(const TWinControl&)>& foundByToolkit) {
  for (int i = surface.ControlCount() - 1; i >= 0; --i) {
    TControl* child = surface.Controls(i);
    if (!child->IsWindowed() || !child->Visible) continue;
    auto& windowed = static_cast<TWinControl&>(*child);
    if (foundByToolkit(windowed)) continue;
    const TBounds r = windowed.BoundsRect();
    if (r.Contains(at.x, at.y)) return SurfaceAt(windowed, {at.x - r.left, at.y - r.top}, foundByToolkit);
  }
  return {&surface, at};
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
  // Cleared up front: once Click has run, its handler may have taken this surface away, so no
  // member is touched after it.
  pressed_ = nullptr;
  if (pressed == nullptr || button != mbLeft || !Inside(x, y)) return;
  // Compared before use: a handler may have freed the pressed control meanwhile.
  if (&TargetAt(x, y) == pressed) pressed->Click();
}

void FormMouse::Press(SurfaceMouse& surface, TMouseButton button, int x, int y, int count) {
  const TControl* target = &surface.TargetAt(x, y);
  // Even counts are second presses: in a quick run of four on one control, presses 1 and 3 can
  // click while 2 and 4 cannot.
  const bool second = button == mbLeft && count % 2 == 0 && target == lastPressed_;
  // A press of another button breaks the pair, so a left press after it starts afresh.
  lastPressed_ = button == mbLeft ? target : nullptr;
  holder_ = &surface;
  if (second) {
    surface.DoublePress();
  } else {
    surface.Press(button, x, y);
  }
}

void FormMouse::Release(TMouseButton button, int x, int y) {
  SurfaceMouse* holder = std::exchange(holder_, nullptr);
  // Last: the click's handler may take the surface away.
  if (holder != nullptr) holder->Release(button, x, y);
}

void FormMouse::Forget(const TControl& gone) {
  if (lastPressed_ == &gone) lastPressed_ = nullptr;
  if (holder_ != nullptr && &holder_->Surface() == &gone) holder_ = nullptr;
}

}  // namespace numira
