/*
 * Lists the surfaces that a repaint of one area touches, parent before child, by recursing into
 * parent-background children with the area clipped at each level.
 */
#include "RepaintReach.h"

#include "SurfaceRect.h"

namespace numira {

namespace {

void Reach(const TWinControl& surface, const TBounds& area, std::vector<SurfaceArea>& out) {
  const TBounds clipped = area.Intersection(SurfaceRect(surface));
  // An empty overlap also ends the recursion, so a child the area misses adds nothing.
  if (clipped.IsEmpty()) return;
  out.push_back({&surface, clipped});
  for (int i = 0; i < surface.ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(surface.Controls(i));
    if (child == nullptr || !child->Visible || !child->ParentBackground) continue;
    Reach(*child, clipped.Translated(-child->Left, -child->Top), out);
  }
}

}  // namespace

std::vector<SurfaceArea> RepaintReach(const TWinControl& surface, const TBounds& area) {
  std::vector<SurfaceArea> out;
  Reach(surface, area, out);
  return out;
}

}  // namespace numira
