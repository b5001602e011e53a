#pragma once

#include <emscripten/val.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "AccessibleDescription.h"
#include "ElementBatch.h"
#include "Form.h"
#include "Geometry.h"

namespace numira::web {

// What a screen reader finds in the page: an element of its own for every painted thing the core
// describes (the numbers as check boxes in one board, the warning, the texts), kept in step with
// what the core says each one is. It lies beneath the form's paint, so it draws nothing, and it
// knows nothing of how the form is painted: it follows the controls, not the canvases.
class AccessibleLayer {
 public:
  // Into `root`, ahead of whatever `root` holds; `boardName` labels the group of check boxes. Its
  // elements are made and changed through `elements`.
  AccessibleLayer(TForm& form, emscripten::val root, const std::string& boardName, ElementBatch& elements);
  ~AccessibleLayer();
  AccessibleLayer(const AccessibleLayer&) = delete;
  AccessibleLayer& operator=(const AccessibleLayer&) = delete;

  // The control (a windowed one or a label) is said again as the core now describes it.
  void Sync(TControl& control);
  // Every control and text as the core describes them now.
  void SyncAll();
  // The control is gone; its element goes with it.
  void Forget(const TControl& control);
  // The element that takes the keyboard focus for `control`, or undefined when it has none here.
  emscripten::val FocusElement(TControl& control);
  // The control whose element this is, if it is one of ours.
  TControl* ControlOf(const emscripten::val& element) const;
  // Tab reaches exactly these; every other element that the keyboard can reach only takes the
  // focus when the form gives it.
  void SetTabStops(const std::vector<TWinControl*>& stops);

 private:
  // An element the keyboard never reaches, not even when the form gives it the focus.
  static constexpr int kNoTabIndex = -2;

  struct Item {
    int id = 0;
    int element = ElementBatch::kNone;
    AccessibleDescription said;
    TBounds place{};
    bool fresh = true;
    int tabIndex = kNoTabIndex;
  };

  // Whether the core describes `control` as something this layer gives an element.
  static bool Wanted(const TControl& control);
  Item* ItemFor(TControl& control);
  void Say(TControl& control, Item& item);
  void SyncTexts();
  // Only the address: the control may be gone already.
  void Drop(const TControl* control);
  void PlaceInTabOrder(const TControl& control, Item& item);

  TForm& form_;
  ElementBatch& elements_;
  emscripten::val layer_;
  int layerKey_ = ElementBatch::kNone;
  int texts_ = ElementBatch::kNone;
  int board_ = ElementBatch::kNone;
  std::unordered_map<const TControl*, Item> items_;
  std::unordered_map<int, TControl*> byId_;
  // The labels read as text, in reading order.
  std::vector<const TControl*> textOrder_;
  std::vector<const TWinControl*> stops_;
  int nextId_ = 0;
};

}  // namespace numira::web
