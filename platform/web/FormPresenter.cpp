#include "FormPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Button.h"
#include "CanvasText.h"
#include "KeyboardFocus.h"
#include "Panel.h"
#include "RepaintReach.h"
#include "WebFaces.h"

namespace numira::web {

using emscripten::val;

namespace {

val Document() { return val::global("document"); }

val Create(const char* tag) { return Document().call<val>("createElement", val(tag)); }

std::string Px(int v) { return std::to_string(v) + "px"; }

TShiftState ShiftOf(const val& event) {
  TShiftState s;
  if (event["shiftKey"].as<bool>()) s.Add(ShiftFlag::Shift);
  if (event["altKey"].as<bool>()) s.Add(ShiftFlag::Alt);
  if (event["ctrlKey"].as<bool>()) s.Add(ShiftFlag::Ctrl);
  const int buttons = event["buttons"].as<int>();
  if (buttons & 1) s.Add(ShiftFlag::Left);
  if (buttons & 2) s.Add(ShiftFlag::Right);
  if (buttons & 4) s.Add(ShiftFlag::Middle);
  return s;
}

// The virtual key of a key event that a control gives a meaning to; 0 otherwise.
unsigned short KeyOf(const val& event) {
  const std::string key = event["key"].as<std::string>();
  if (key == "Enter") return vkReturn;
  return 0;
}

}  // namespace

FormPresenter::FormPresenter(TForm& form, val host, const CanvasText& text)
    : form_(form), host_(std::move(host)), painter_(text) {
  form_.SetObserver(this);
}

FormPresenter::~FormPresenter() {
  if (!formGone_) form_.SetObserver(nullptr);
  if (!root_.isUndefined()) root_.call<void>("remove");
}

void FormPresenter::FormDestroyed() {
  // Every control has left already; what is left of the page's form goes with it.
  formGone_ = true;
  formMouse_.Forget(form_);
  peers_.clear();
  byId_.clear();
  dirtySurfaces_.clear();
  if (!root_.isUndefined()) root_.call<void>("remove");
  root_ = val::undefined();
}

FormPresenter::Peer* FormPresenter::PeerFor(const TControl* control) {
  const auto it = peers_.find(control);
  return it != peers_.end() ? &it->second : nullptr;
}

void FormPresenter::Show() {
  density_ = val::global("devicePixelRatio").as<double>();
  Document().set("title", form_.Caption.Value());
  Peer& peer = peers_[&form_];
  peer.control = &form_;
  root_ = Create("div");
  root_.set("className", "numira-form");
  // The form itself can hold the focus, so that hiding a focused button leaves it here.
  root_.set("tabIndex", -1);
  peer.element = root_;
  peer.canvas = Create("canvas");
  peer.mouse = std::make_unique<SurfaceMouse>(form_);
  root_.call<void>("appendChild", peer.canvas);
  PlaceElement(peer);
  SizeCanvas(peer);
  for (int i = 0; i < form_.ControlCount(); ++i) CreatePeers(*form_.Controls(i));
  for (const char* type : {"mousedown", "mouseup", "mousemove", "click", "keydown"}) {
    root_.call<void>("addEventListener", val(type), val::module_property("numiraEvent"));
  }
  announcer_ = Create("div");
  announcer_.set("className", "numira-announcer");
  announcer_.call<void>("setAttribute", val("role"), val("status"));
  root_.call<void>("appendChild", announcer_);
  host_.call<void>("appendChild", root_);
  form_.Visible.Store(true);
  MarkSurfaceDirty(form_);
  ApplyTabOrder();
  FocusFirstTabStop();
  // The page has no frame to wait for; switching tabs or windows is leaving for another program.
  if (activation_.Shown(true)) form_.Activate();
  Flush();
}

void FormPresenter::CreatePeers(TControl& control) {
  if (!control.IsWindowed()) {
    // Its surface paints it: whole when the surface is new, its place when it joins one.
    tracker_.Track(control);
    return;
  }
  auto& windowed = static_cast<TWinControl&>(control);
  Peer* parent = PeerFor(static_cast<TWinControl*>(control.Parent));
  if (parent == nullptr) return;
  Peer& peer = peers_[&control];
  peer.control = &windowed;
  const int id = nextId_++;
  byId_[id] = &windowed;
  if (dynamic_cast<TButton*>(&control) != nullptr) {
    peer.element = Create("button");
    peer.element.set("type", "button");
    SyncButton(peer);
  } else {
    peer.element = Create("div");
    peer.canvas = Create("canvas");
    peer.mouse = std::make_unique<SurfaceMouse>(windowed);
    peer.element.call<void>("appendChild", peer.canvas);
  }
  peer.element["dataset"].set("peer", id);
  peer.element.set("className", "numira-" + std::string(peer.canvas.isUndefined() ? "button" : "surface"));
  PlaceElement(peer);
  parent->element.call<void>("appendChild", peer.element);
  if (!peer.canvas.isUndefined()) {
    SizeCanvas(peer);
    MarkSurfaceDirty(windowed);
  }
  for (int i = 0; i < windowed.ControlCount(); ++i) CreatePeers(*windowed.Controls(i));
}

// What lay inside the control is found through the elements: its children stay behind, parentless,
// and their peers go with it.
void FormPresenter::DropPeers(const TControl* control) {
  const val element = peers_.at(control).element;
  std::unordered_set<const TControl*> gone;
  for (const auto& [c, peer] : peers_) {
    if (c == control || element.call<bool>("contains", peer.element)) gone.insert(c);
  }
  for (auto it = byId_.begin(); it != byId_.end();)
    it = gone.contains(it->second) ? byId_.erase(it) : std::next(it);
  for (const TControl* c : gone) {
    formMouse_.Forget(*c);
    dirtySurfaces_.erase(static_cast<TWinControl*>(const_cast<TControl*>(c)));
    peers_.erase(c);
  }
}

void FormPresenter::PlaceElement(Peer& peer) {
  const TWinControl& c = *peer.control;
  val style = peer.element["style"];
  const TBounds r = &c == &form_ ? SurfaceRect(c) : c.BoundsRect();
  if (&c != &form_) {
    style.set("left", Px(r.left));
    style.set("top", Px(r.top));
  }
  style.set("width", Px(r.width));
  style.set("height", Px(r.height));
  style.set("display", c.Visible || &c == &form_ ? "" : "none");
}

void FormPresenter::SizeCanvas(Peer& peer) {
  const TBounds r = SurfaceRect(*peer.control);
  peer.canvas.set("width", static_cast<int>(std::lround(r.width * density_)));
  peer.canvas.set("height", static_cast<int>(std::lround(r.height * density_)));
  val style = peer.canvas["style"];
  style.set("width", Px(r.width));
  style.set("height", Px(r.height));
}

void FormPresenter::SyncButton(Peer& peer) {
  const TWinControl& c = *peer.control;
  peer.element.set("textContent", c.Caption.Value());
  val style = peer.element["style"];
  style.set("font", CssFont(c.Font.InPixels()));
  style.set("color", CssColor(ToRgb(c.Font.Color)));
}

void FormPresenter::ApplyTabOrder() {
  for (auto& [control, peer] : peers_) {
    if (control != &form_ && peer.canvas.isUndefined()) peer.element.set("tabIndex", -1);
  }
  // Reachable from outside the form; inside it, Tab is the form's own.
  for (TWinControl* stop : TabStops(form_)) {
    if (Peer* peer = PeerFor(stop)) peer->element.set("tabIndex", 0);
  }
}

void FormPresenter::FocusFirstTabStop() {
  if (TWinControl* first = FirstFocus(form_)) {
    if (Peer* peer = PeerFor(first)) peer->element.call<void>("focus");
  }
}

TControl* FormPresenter::FocusedControl() const {
  const val active = Document()["activeElement"];
  if (active.isNull() || active.isUndefined()) return nullptr;
  const val element = active.call<val>("closest", val("[data-peer]"));
  if (element.isNull()) return nullptr;
  const auto it = byId_.find(std::stoi(element["dataset"]["peer"].as<std::string>()));
  return it != byId_.end() ? it->second : nullptr;
}

// The browser would leave the focus nowhere in particular when the focused element goes; the form
// keeps it instead.
void FormPresenter::KeepFocusOffHidden(const TControl& leaving) {
  if (TakesFocusAway(leaving, FocusedControl())) root_.call<void>("focus");
}

void FormPresenter::MarkGraphicDirty(TControl& graphic) {
  if (tracker_.Changed(graphic)) QueueFlush();
}

void FormPresenter::MarkSurfaceDirty(TWinControl& surface) {
  dirtySurfaces_.insert(&surface);
  QueueFlush();
}

void FormPresenter::QueueFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  // A handler sets Left, Top, Width and Height one by one; paint once, when it has returned.
  val::global("queueMicrotask")(val::module_property("numiraFlush"));
}

void FormPresenter::Flush() {
  flushQueued_ = false;
  const std::vector<TWinControl*> surfaces(dirtySurfaces_.begin(), dirtySurfaces_.end());
  dirtySurfaces_.clear();
  for (TWinControl* surface : surfaces) RepaintArea(*surface, SurfaceRect(*surface));
  for (const RepaintTracker::Repaint& repaint : tracker_.Flush()) {
    auto* parent = const_cast<TWinControl*>(repaint.parent);
    for (const TBounds& area : repaint.area) RepaintArea(*parent, area);
  }
}

void FormPresenter::RepaintArea(TWinControl& surface, const TBounds& area) {
  for (const auto& [reached, part] : RepaintReach(surface, area)) {
    Peer* peer = PeerFor(reached);
    if (peer == nullptr || peer->canvas.isUndefined()) continue;
    val context = peer->canvas.call<val>("getContext", val("2d"));
    context.call<void>("setTransform", density_, 0, 0, density_, 0, 0);
    painter_.Paint(context, *reached, part);
  }
}

void FormPresenter::Rescale() {
  const double density = val::global("devicePixelRatio").as<double>();
  if (density == density_) return;
  density_ = density;
  for (auto& [control, peer] : peers_) {
    if (peer.canvas.isUndefined()) continue;
    SizeCanvas(peer);
    dirtySurfaces_.insert(peer.control);
  }
  Flush();
}

namespace {

TMouseButton ButtonOf(const val& event) {
  const int button = event["button"].as<int>();
  return button == 0 ? mbLeft : button == 1 ? mbMiddle : mbRight;
}

// Where the event lands in the element's own pixels.
std::pair<int, int> PointIn(const val& element, const val& event) {
  const val box = element.call<val>("getBoundingClientRect");
  return {static_cast<int>(std::floor(event["clientX"].as<double>() - box["left"].as<double>())),
          static_cast<int>(std::floor(event["clientY"].as<double>() - box["top"].as<double>()))};
}

}  // namespace

void FormPresenter::HandleEvent(val event) {
  const std::string type = event["type"].as<std::string>();
  if (type == "mouseup") {
    // The surface pressed on hears the release wherever it happens, as a desktop's mouse grab does.
    const SurfaceMouse* holder = formMouse_.Holder();
    Peer* pressed = holder != nullptr ? PeerFor(&holder->Surface()) : nullptr;
    if (pressed == nullptr) return;
    const auto [x, y] = PointIn(pressed->element, event);
    formMouse_.Release(ButtonOf(event), x, y);
    return;
  }
  const val element = event["target"].call<val>("closest", val("[data-peer], .numira-form"));
  if (element.isNull()) return;
  const val id = element["dataset"]["peer"];
  TWinControl* control = &form_;
  if (!id.isUndefined()) {
    const auto it = byId_.find(std::stoi(id.as<std::string>()));
    if (it == byId_.end()) return;
    control = it->second;
  }
  if (type == "keydown") {
    if (event["key"].as<std::string>() == "Tab") {
      // Round the form's stops, never out to the browser's own.
      event.call<void>("preventDefault");
      TWinControl* next = NextFocus(form_, FocusedControl(), event["shiftKey"].as<bool>());
      if (Peer* stop = PeerFor(next)) stop->element.call<void>("focus");
      return;
    }
    // Enter follows the button's own rule (a held key clicks once), not the browser's.
    auto* button = dynamic_cast<TButton*>(control);
    if (button != nullptr && button->KeyDown(KeyOf(event), event["repeat"].as<bool>()))
      event.call<void>("preventDefault");
    return;
  }
  Peer* peer = PeerFor(control);
  if (!peer->mouse) {
    // Buttons: the browser already decided what a click is, by mouse or Space.
    if (type == "click") control->Click();
    return;
  }
  const auto [x, y] = PointIn(element, event);
  if (type == "mousemove") {
    peer->mouse->Move(ShiftOf(event), x, y);
  } else if (type == "mousedown") {
    // A surface never takes the focus, as on the desktops: a press leaves it where it was.
    event.call<void>("preventDefault");
    // The browser counts quick presses in a row; the core says which are double clicks.
    formMouse_.Press(*peer->mouse, ButtonOf(event), x, y, event["detail"].as<int>());
  }
}

void FormPresenter::ControlInserted(TControl& control) {
  if (PeerFor(static_cast<TWinControl*>(control.Parent)) == nullptr) return;
  CreatePeers(control);
  if (control.IsWindowed()) {
    ApplyTabOrder();
  } else {
    MarkGraphicDirty(control);
  }
}

void FormPresenter::ControlRemoved(TControl& control) {
  formMouse_.Forget(control);
  if (tracker_.Tracks(control)) {
    auto* parent = static_cast<TWinControl*>(control.Parent);
    for (const TBounds& area : tracker_.Removed(control)) {
      if (parent != nullptr) RepaintArea(*parent, area);
    }
    return;
  }
  Peer* peer = PeerFor(&control);
  if (peer == nullptr) return;
  KeepFocusOffHidden(control);
  peer->element.call<void>("remove");
  DropPeers(&control);
  tracker_.RemovedWithin(static_cast<const TWinControl&>(control));
}

void FormPresenter::ControlChanged(TControl& control, Change what) {
  if (!control.IsWindowed()) {
    if (tracker_.Tracks(control)) MarkGraphicDirty(control);
    return;
  }
  Peer* peer = PeerFor(&control);
  if (peer == nullptr) return;
  auto& windowed = static_cast<TWinControl&>(control);
  const bool button = peer->canvas.isUndefined();
  switch (what) {
    case Change::Bounds:
      // The page centres the form; only its size matters here.
      PlaceElement(*peer);
      if (!button) {
        SizeCanvas(*peer);
        MarkSurfaceDirty(windowed);
      }
      break;
    case Change::Visibility:
      if (!control.Visible) KeepFocusOffHidden(control);
      PlaceElement(*peer);
      if (control.Visible && !button) MarkSurfaceDirty(windowed);
      break;
    case Change::Text:
    case Change::Look:
    case Change::TextSize:
      if (&control == &form_) Document().set("title", form_.Caption.Value());
      if (button) {
        SyncButton(*peer);
      } else {
        MarkSurfaceDirty(windowed);
      }
      break;
    case Change::Order:
      peer->element["parentNode"].call<void>("appendChild", peer->element);
      break;
    case Change::Focus:
      ApplyTabOrder();
      break;
    case Change::Frame:
      break;
  }
}

void FormPresenter::CloseRequested() {
  root_["style"].set("display", "none");
  form_.WindowClosed();
}

void FormPresenter::Announce(const std::string& text) { announcer_.set("textContent", text); }

}  // namespace numira::web
