/*
 * Keeps invisible page elements beneath the painted form, through which assistive technology reads
 * its texts and those windowed controls that have a role here. Sync and SyncAll pass controls to
 * Say, which compares each fresh description with the one last written and puts the differences
 * into the shared ElementBatch. Items are keyed by control address, and the id stored on each
 * element leads from the page back to the control. These are plain pointers, so a control that
 * goes away has to be dropped through Forget or by the next SyncAll.
 */
#include "AccessibleLayer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "Button.h"
#include "Label.h"
#include "WebFaces.h"

namespace numira::web {

using emscripten::val;

namespace {

val Create(const char* tag) { return val::global("document").call<val>("createElement", val(tag)); }

std::string Px(int v) { return std::to_string(v) + "px"; }

// Switching off removes the attribute, since an absent ARIA state already reads as not set.
void SetFlag(ElementBatch& elements, int element, const char* name, bool on) {
  if (on) {
    elements.Attribute(element, name, "true");
  } else {
    elements.RemoveAttribute(element, name);
  }
}

const char* RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::CheckBox:
      return "checkbox";
    case AccessibleRole::Alert:
      // It holds the focus while it shows, and nothing behind it can be reached.
      return "alertdialog";
    case AccessibleRole::Button:
      return "button";
    default:
      // Null also tells Wanted that the control gets no element.
      return nullptr;
  }
}

bool SamePlace(const TBounds& a, const TBounds& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Where the control lies in the form's client area.
TBounds FormPlace(const TControl& control) {
  TBounds r = control.BoundsRect();
  // Stops before the form, the one without a parent, so the window's own position is not added. A
  // control at (5, 6) in a panel at (100, 40) lands at (105, 46).
  for (const TWinControl* p = control.Parent; p != nullptr && p->Parent != nullptr; p = p->Parent) {
    r.left += p->Left;
    r.top += p->Top;
  }
  return r;
}

// Seen by assistive technology only: the form's paint covers it, and the mouse passes through.
void Unseen(ElementBatch& elements, int element) {
  elements.Style(element, "position", "absolute");
  elements.Style(element, "margin", "0");
  elements.Style(element, "overflow", "hidden");
  elements.Style(element, "outline", "none");
}

}  // namespace

AccessibleLayer::AccessibleLayer(TForm& form, val root, const std::string& boardName, ElementBatch& elements)
    : form_(form), elements_(elements), layer_(Create("div")) {
  // Made directly because the constructor itself prepends it to the root; adopting it gives the
  // key by which the batch addresses it.
  const int layer = elements_.Adopt(layer_);
  elements_.Property(layer, "className", "numira-accessible");
  elements_.Style(layer, "position", "absolute");
  elements_.Style(layer, "left", "0");
  elements_.Style(layer, "top", "0");
  elements_.Style(layer, "pointerEvents", "none");
  elements_.Style(layer, "color", "transparent");
  // The page's own faces hold every character the form draws: its texts laid out in them send the
  // browser through none of the system's faces.
  std::string families;
  for (const WebFace& face : kWebFaces) families += (families.empty() ? "" : ", ") + std::string(face.family);
  elements_.Style(layer, "fontFamily", families);
  texts_ = elements_.Make("div", layer);
  board_ = elements_.Make("div", layer);
  elements_.Attribute(board_, "role", "group");
  elements_.Attribute(board_, "aria-label", boardName);
  layerKey_ = layer;
  // First in the form, so everything the form paints lies over it.
  root.call<void>("prepend", layer_);
}

AccessibleLayer::~AccessibleLayer() { layer_.call<void>("remove"); }

bool AccessibleLayer::Wanted(const TControl& control) {
  if (dynamic_cast<const TLabel*>(&control) != nullptr) return false;  // texts go by reading order
  if (!control.IsWindowed() || control.Parent == nullptr || dynamic_cast<const TButton*>(&control)) {
    return false;  // the window is the page, and buttons are the page's own
  }
  return RoleName(DescribeAccessible(control).role) != nullptr;
}

// Wanted is asked only while the control has no element; once made, the element stays until Drop.
AccessibleLayer::Item* AccessibleLayer::ItemFor(TControl& control) {
  if (const auto it = items_.find(&control); it != items_.end()) return &it->second;
  if (!Wanted(control)) return nullptr;
  Item& item = items_[&control];
  item.id = nextId_++;
  byId_[item.id] = &control;
  const AccessibleRole role = DescribeAccessible(control).role;
  // The parent is chosen once, from the role at creation. A later role change in Say rewrites
  // attributes but does not move the element.
  item.element = elements_.Make("div", role == AccessibleRole::CheckBox ? board_ : layerKey_);
  elements_.Attribute(item.element, "data-accessible", std::to_string(item.id));
  Unseen(elements_, item.element);
  PlaceInTabOrder(control, item);
  return &item;
}

void AccessibleLayer::Say(TControl& control, Item& item) {
  AccessibleDescription d = DescribeAccessible(control);
  const TBounds place = FormPlace(control);
  const int e = item.element;
  // Each flush says every control again: only what changed reaches the page.
  if (item.fresh || !SamePlace(place, item.place)) {
    item.place = place;
    elements_.Style(e, "left", Px(place.left));
    elements_.Style(e, "top", Px(place.top));
    elements_.Style(e, "width", Px(place.width));
    elements_.Style(e, "height", Px(place.height));
  }
  // A control that only moved is finished here, its new place already written above.
  if (!item.fresh && d == item.said) return;
  const AccessibleDescription& was = item.said;
  const bool all = item.fresh;
  item.fresh = false;
  if (all || d.role != was.role) {
    if (const char* role = RoleName(d.role)) elements_.Attribute(e, "role", role);
    SetFlag(elements_, e, "aria-modal", d.role == AccessibleRole::Alert);
  }
  // A role change rewrites the name even when the words are the same, because an alert carries it
  // in aria-label and the other roles in their text.
  if (all || d.name != was.name || d.role != was.role) {
    // A check box is named by what it shows; a warning by its message, whatever it holds.
    if (d.role == AccessibleRole::Alert) {
      elements_.Attribute(e, "aria-label", d.name);
      elements_.Property(e, "textContent", std::string_view());
    } else {
      elements_.RemoveAttribute(e, "aria-label");
      elements_.Property(e, "textContent", d.name);
    }
  }
  if (all || d.checkable != was.checkable || d.checked != was.checked) {
    if (d.checkable) {
      elements_.Attribute(e, "aria-checked", d.checked ? "true" : "false");
    } else {
      elements_.RemoveAttribute(e, "aria-checked");
    }
  }
  // An empty action list means disabled only for roles a user can operate; a text has nothing to
  // do and is not reported as disabled.
  const bool operable = d.role == AccessibleRole::CheckBox || d.role == AccessibleRole::Button;
  SetFlag(elements_, e, "aria-readonly", operable && d.readOnly);
  SetFlag(elements_, e, "aria-disabled", operable && d.actions.empty());
  elements_.Flag(e, "hidden", d.invisible);
  // Comes after every comparison, because "was" refers to this same object, and before
  // PlaceInTabOrder, which reads the new focusable state from it.
  item.said = std::move(d);
  PlaceInTabOrder(control, item);
}

void AccessibleLayer::Sync(TControl& control) {
  if (dynamic_cast<const TLabel*>(&control) != nullptr) {
    // One label is not synced alone: SyncTexts also settles which labels are listed and in what
    // order.
    SyncTexts();
    return;
  }
  if (Item* item = ItemFor(control)) Say(control, *item);
}

void AccessibleLayer::SyncAll() {
  std::unordered_set<const TControl*> seen;
  std::vector<TWinControl*> pending{&form_};
  while (!pending.empty()) {
    TWinControl* surface = pending.back();
    pending.pop_back();
    for (int i = 0; i < surface->ControlCount(); ++i) {
      TControl* control = surface->Controls(i);
      if (!control->IsWindowed()) continue;
      if (Item* item = ItemFor(*control)) {
        seen.insert(control);
        Say(*control, *item);
      }
      // Pushed even when it got no element of its own, so that a check box inside a plain panel is
      // still reached.
      pending.push_back(static_cast<TWinControl*>(control));
    }
  }
  SyncTexts();
  // Labels are skipped by the walk above; without this the sweep below would drop them all.
  for (const TControl* text : textOrder_) seen.insert(text);
  // Collected first, because Drop erases from the map this loop is walking.
  std::vector<const TControl*> gone;
  for (const auto& [control, item] : items_) {
    if (!seen.contains(control)) gone.push_back(control);
  }
  for (const TControl* control : gone) Drop(control);
}

void AccessibleLayer::SyncTexts() {
  const std::vector<TLabel*> labels = AccessibleTexts(form_);
  const std::vector<const TControl*> order(labels.begin(), labels.end());
  // A copy, since Drop erases from textOrder_ during the loop.
  const std::vector<const TControl*> was = textOrder_;
  for (const TControl* text : was) {
    if (std::find(order.begin(), order.end(), text) == order.end()) Drop(text);
  }
  // Compared after the drops, so a mere removal moves nothing: from A, B, C to A, C, Drop has
  // already left A, C. A new or moved label makes the lists differ, and all are appended again in
  // order.
  const bool reorder = order != textOrder_;
  textOrder_ = order;
  for (TLabel* label : labels) {
    auto [it, added] = items_.try_emplace(label);
    Item& item = it->second;
    if (added) {
      item.id = nextId_++;
      byId_[item.id] = label;
      // Needs no parent yet: a label new to the map is also new to textOrder_, so reorder is true
      // and the append below places it.
      item.element = elements_.Make("div", ElementBatch::kNone);
      Unseen(elements_, item.element);
    }
    if (reorder) elements_.Append(texts_, item.element);
    Say(*label, item);
  }
}

void AccessibleLayer::Forget(const TControl& control) { Drop(&control); }

// Uses the pointer only as a key and never reads the control. A control without an item is
// ignored.
void AccessibleLayer::Drop(const TControl* control) {
  const auto it = items_.find(control);
  if (it == items_.end()) return;
  elements_.Remove(it->second.element);
  byId_.erase(it->second.id);
  items_.erase(it);
  std::erase(textOrder_, control);
  std::erase(stops_, control);
}

val AccessibleLayer::FocusElement(TControl& control) {
  Item* item = ItemFor(control);
  // Buttons without an item and labels give undefined, so the caller has to be ready for no
  // element.
  if (item == nullptr || dynamic_cast<const TLabel*>(&control) != nullptr) return val::undefined();
  // Hidden elements refuse the focus: the element shows what the control is now before it takes it.
  Say(control, *item);
  return elements_.Element(item->element);
}

TControl* AccessibleLayer::ControlOf(const val& element) const {
  if (element.isNull() || element.isUndefined()) return nullptr;
  const val id = element["dataset"]["accessible"];
  if (id.isUndefined()) return nullptr;
  // Ids only count up and are not reused, so an element left over from a dropped control finds
  // nothing instead of another control.
  const auto it = byId_.find(std::stoi(id.as<std::string>()));
  return it != byId_.end() ? it->second : nullptr;
}

void AccessibleLayer::SetTabStops(const std::vector<TWinControl*>& stops) {
  // Kept as well as applied, so that an element made later can look up its own place.
  stops_.assign(stops.begin(), stops.end());
  for (auto& [control, item] : items_) PlaceInTabOrder(*control, item);
}

void AccessibleLayer::PlaceInTabOrder(const TControl& control, Item& item) {
  const bool stop = std::find(stops_.begin(), stops_.end(), &control) != stops_.end();
  // A focusable tab stop gets 0; a focusable control outside the stops gets -1, which lets script
  // focus it while Tab passes it by; the rest lose the attribute.
  const int tabIndex = !item.said.focusable ? kNoTabIndex : stop ? 0 : -1;
  if (tabIndex == item.tabIndex) return;
  item.tabIndex = tabIndex;
  if (tabIndex == kNoTabIndex) {
    elements_.RemoveAttribute(item.element, "tabindex");
  } else {
    elements_.Property(item.element, "tabIndex", tabIndex);
  }
}

}  // namespace numira::web
