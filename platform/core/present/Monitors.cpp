/*
 * Converts between model and screen pixels over monitors of differing density. Both point
 * conversions first pick a monitor, the one holding the point or else the nearest, then scale only
 * the offset from its top-left corner, which is the same in both systems. The divisions are done
 * in 64 bits and floored, so offsets left of or above a corner follow the same rule as the others.
 */
#include "Monitors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Font.h"
#include "Screen.h"

namespace numira {
namespace {

// Rounds toward minus infinity, whatever the signs.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Integer division truncates toward zero, so a negative inexact quotient comes out one too high:
  // -7 / 2 gives -3, and the floor is -4.
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t DistanceSquared(const TBounds& r, TPoint p) {
  // The right and bottom edges are exclusive, hence the + 1: the first pixel past an edge is at
  // distance 1, and only a point inside gets 0.
  const std::int64_t dx = p.x < r.left ? r.left - p.x : p.x >= r.Right() ? p.x - r.Right() + 1 : 0;
  const std::int64_t dy = p.y < r.top ? r.top - p.y : p.y >= r.Bottom() ? p.y - r.Bottom() + 1 : 0;
  return dx * dx + dy * dy;
}

}  // namespace

int ModelToScreen(int modelPixels, int dpi) {
  // floor(m * dpi / 96 + 1/2)
  return static_cast<int>(FloorDiv(2 * std::int64_t{modelPixels} * dpi + kDesignPixelsPerInch,
                                   2 * std::int64_t{kDesignPixelsPerInch}));
}

int ScreenToModel(int screenPixels, int dpi) {
  // The largest m with ModelToScreen(m) <= s, that is m * dpi < 96 * s + 48.
  const std::int64_t below = std::int64_t{kDesignPixelsPerInch} * (2 * std::int64_t{screenPixels} + 1);
  // The - 1 makes the bound strict. At 144 dpi screen pixel 1 gives below = 288, and 287 / 288
  // floors to 0, as model pixel 1 starts only at screen pixel 2.
  return static_cast<int>(FloorDiv(below - 1, 2 * std::int64_t{dpi}));
}

MonitorMap::MonitorMap(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {
  // MonitorAt and ToModel take front() without a test, so the list must not stay empty.
  if (monitors_.empty()) monitors_.push_back({{0, 0, 1280, 800}, kDesignPixelsPerInch});
}

TBounds MonitorMap::ModelRect(const Monitor& monitor) {
  const TBounds& s = monitor.screen;
  return {s.left, s.top, ScreenToModel(s.width, monitor.dpi), ScreenToModel(s.height, monitor.dpi)};
}

TBounds MonitorMap::Desktop() const {
  int left = std::numeric_limits<int>::max(), top = left;
  int right = std::numeric_limits<int>::min(), bottom = right;
  for (const Monitor& monitor : monitors_) {
    const TBounds r = ModelRect(monitor);
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.Right());
    bottom = std::max(bottom, r.Bottom());
  }
  return {left, top, right - left, bottom - top};
}

const Monitor& MonitorMap::MonitorAt(TPoint model) const {
  const Monitor* nearest = &monitors_.front();
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const Monitor& monitor : monitors_) {
    const std::int64_t d = DistanceSquared(ModelRect(monitor), model);
    // Strictly less, so of equally near monitors the earlier in the list wins.
    if (d < best) {
      best = d;
      nearest = &monitor;
    }
  }
  return *nearest;
}

TPoint MonitorMap::ToScreen(TPoint model) const {
  const Monitor& m = MonitorAt(model);
  const TBounds& s = m.screen;
  return {s.left + ModelToScreen(model.x - s.left, m.dpi), s.top + ModelToScreen(model.y - s.top, m.dpi)};
}

TPoint MonitorMap::ToModel(TPoint screen) const {
  const Monitor* on = &monitors_.front();
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const Monitor& monitor : monitors_) {
    const std::int64_t d = DistanceSquared(monitor.screen, screen);
    if (d < best) {
      best = d;
      on = &monitor;
    }
  }
  const TBounds& s = on->screen;
  return {s.left + ScreenToModel(screen.x - s.left, on->dpi),
          s.top + ScreenToModel(screen.y - s.top, on->dpi)};
}

TPoint FrameOnDesktop(const TBounds& frame, const MonitorMap& monitors) {
  const TBounds kept = KeptOnDesktop(frame, monitors.Desktop());
  return {kept.left, kept.top};
}

}  // namespace numira
