/*
 * Gathers changes of graphic controls and turns them into areas to repaint on their parents. Track
 * records where a control stands, Changed queues it once, and Flush returns the old and new places
 * and makes the new one the old. Controls are held by bare pointer and Flush reads them, so
 * Removed has to run before a queued control is destroyed.
 */
#include "RepaintTracker.h"

#include <algorithm>

#include "Shape.h"

namespace numira {

std::vector<TBounds> CoveredArea(const TControl& graphic, const TBounds& bounds) {
  if (bounds.IsEmpty()) return {};
  const auto* shape = dynamic_cast<const TShape*>(&graphic);
  const int pen = shape != nullptr ? shape->Pen.Width.Value() : 0;
  if (shape == nullptr || shape->Brush.Style != bsClear) return {bounds};
  // Nothing shows of a hollow shape without a pen.
  if (pen <= 0) return {};
  // A pen that reaches the middle leaves no hole: a width of 10 with a pen of 5 is covered whole.
  if (2 * pen >= bounds.width || 2 * pen >= bounds.height) return {bounds};
  const int l = bounds.left;
  const int t = bounds.top;
  const int w = bounds.width;
  const int h = bounds.height;
  // The top and bottom strips take the corners, so the side strips are two pens shorter and
  // nothing overlaps.
  return {{l, t, w, pen},
          {l, t + h - pen, w, pen},
          {l, t + pen, pen, h - 2 * pen},
          {l + w - pen, t + pen, pen, h - 2 * pen}};
}

void RepaintTracker::Track(const TControl& graphic) { painted_[&graphic] = graphic.BoundsRect(); }

bool RepaintTracker::Changed(const TControl& graphic) {
  if (std::find(changed_.begin(), changed_.end(), &graphic) != changed_.end()) return false;
  changed_.push_back(&graphic);
  return changed_.size() == 1;
}

std::vector<RepaintTracker::Repaint> RepaintTracker::Flush() {
  std::vector<Repaint> repaints;
  for (const TControl* graphic : changed_) {
    TBounds& before = painted_[graphic];
    std::vector<TBounds> area = CoveredArea(*graphic, before);
    // A control now hidden still has its old place repainted, which is what erases it.
    if (graphic->Visible) {
      for (const TBounds& r : CoveredArea(*graphic, graphic->BoundsRect())) area.push_back(r);
    }
    before = graphic->BoundsRect();
    if (graphic->Parent != nullptr) repaints.push_back({graphic->Parent, std::move(area)});
  }
  changed_.clear();
  return repaints;
}

std::vector<TBounds> RepaintTracker::Removed(const TControl& graphic) {
  std::erase(changed_, &graphic);
  const auto it = painted_.find(&graphic);
  if (it == painted_.end()) return {};
  std::vector<TBounds> area = CoveredArea(graphic, it->second);
  painted_.erase(it);
  return area;
}

}  // namespace numira
