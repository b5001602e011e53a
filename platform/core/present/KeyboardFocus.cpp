/*
 * Walks the control tree to list windowed tab stops in visiting order, then answers focus
 * questions from that list. The list is rebuilt on each call, so a change of TabOrder, TabStop or
 * visibility counts at once. TabStops keeps hidden stops; FirstFocus and NextFocus skip them.
 */
#include "KeyboardFocus.h"

#include <algorithm>
#include <iterator>

namespace numira {
namespace {

void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (parent.Controls(i)->IsWindowed()) children.push_back(static_cast<TWinControl*>(parent.Controls(i)));
  }
  std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
    // Unsigned: an unnumbered control (-1) goes after every numbered one.
    return static_cast<unsigned>(a->TabOrder.Value()) < static_cast<unsigned>(b->TabOrder.Value());
  });
  for (TWinControl* child : children) {
    // A control that is no stop itself is still searched, so a panel with TabStop off does not
    // shut out the buttons inside it.
    if (child->TabStop) stops.push_back(child);
    CollectTabStops(*child, stops);
  }
}

}  // namespace

std::vector<TWinControl*> TabStops(const TWinControl& root) {
  std::vector<TWinControl*> stops;
  CollectTabStops(root, stops);
  return stops;
}

TWinControl* FirstFocus(const TWinControl& root) {
  for (TWinControl* stop : TabStops(root)) {
    if (stop->Showing()) return stop;
  }
  return nullptr;
}

TWinControl* NextFocus(const TWinControl& root, const TControl* focused, bool backwards) {
  std::vector<TWinControl*> stops = TabStops(root);
  std::erase_if(stops, [](const TWinControl* stop) { return !stop->Showing(); });
  if (stops.empty()) return nullptr;
  // Reversing lets one forward search serve both directions: for stops A, B, C with the focus on
  // A, backwards reads C, B, A, and A, now last, wraps to C.
  if (backwards) std::reverse(stops.begin(), stops.end());
  const auto at = std::find(stops.begin(), stops.end(), focused);
  return at == stops.end() || std::next(at) == stops.end() ? stops.front() : *std::next(at);
}

bool TakesFocusAway(const TControl& leaving, const TControl* focused) {
  for (const TControl* c = focused; c != nullptr; c = c->Parent) {
    if (c == &leaving) return true;
  }
  return false;
}

}  // namespace numira
