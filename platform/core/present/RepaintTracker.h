#pragma once

#include <unordered_map>
#include <vector>

#include "Control.h"

namespace numira {

// What a graphic control covers when painted at `bounds`, in its parent's coordinates: the whole
// rectangle, or for a hollow shape only its pen's ring.
std::vector<TBounds> CoveredArea(const TControl& graphic, const TBounds& bounds);

// Where each graphic control was last painted, so a change repaints only its old and its new
// place. A handler sets Left, Top, Width and Height one by one; the changes gather until the
// presentation flushes them, and each control repaints once.
class RepaintTracker {
 public:
  struct Repaint {
    const TWinControl* parent;
    std::vector<TBounds> area;
  };

  // Starts following a graphic control that is on screen where it stands now.
  void Track(const TControl& graphic);
  bool Tracks(const TControl& graphic) const { return painted_.contains(&graphic); }

  // Notes a change of a followed control. True when it is the first since the last flush, so the
  // presentation knows to schedule one.
  bool Changed(const TControl& graphic);

  // What to repaint for every change noted since the last flush: the old place, and the new one
  // if the control is visible.
  std::vector<Repaint> Flush();

  // Forgets a control that leaves its parent; returns the place it leaves to repaint.
  std::vector<TBounds> Removed(const TControl& graphic);

 private:
  std::unordered_map<const TControl*, TBounds> painted_;
  std::vector<const TControl*> changed_;
};

}  // namespace numira
