#include "FormPort.h"

#include <cmath>
#include <string>
#include <utility>

#include "Button.h"
#include "CanvasText.h"
#include "PageTexts.h"
#include "SurfaceRect.h"
#include "WebFaces.h"

namespace numira::web {

using emscripten::val;

namespace {

val Document() { return val::global("document"); }

val Create(const char* tag) { return Document().call<val>("createElement", val(tag)); }

std::string Px(int v) { return std::to_string(v) + "px"; }

// The keys held with a key or mouse event.
TShiftState KeysHeld(const val& event) {
  TShiftState s;
  if (event["shiftKey"].as<bool>()) s.Add(ShiftFlag::Shift);
  if (event["altKey"].as<bool>()) s.Add(ShiftFlag::Alt);
  if (event["ctrlKey"].as<bool>()) s.Add(ShiftFlag::Ctrl);
  return s;
}

TShiftState ShiftOf(const val& event) {
  TShiftState s = KeysHeld(event);
  const int buttons = event["buttons"].as<int>();
  if (buttons & 1) s.Add(ShiftFlag::Left);
  if (buttons & 2) s.Add(ShiftFlag::Right);
  if (buttons & 4) s.Add(ShiftFlag::Middle);
  return s;
}

// The virtual key of a key the form gives a meaning to; 0 for any other. Enter is the main
// keyboard's and the keypad's alike.
unsigned short KeyOf(const val& event) {
  static const std::unordered_map<std::string, unsigned short> keys{
      {"Enter", vkReturn}, {"Escape", vkEscape},    {" ", vkSpace},        {"ArrowLeft", vkLeft},
      {"ArrowUp", vkUp},   {"ArrowRight", vkRight}, {"ArrowDown", vkDown},
  };
  const auto it = keys.find(event["key"].as<std::string>());
  return it != keys.end() ? it->second : 0;
}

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

FormPort::FormPort(TForm& form, val host, const CanvasText& text)
    : form_(form), host_(std::move(host)), painter_(text), presenter_(form, *this) {
  density_ = val::global("devicePixelRatio").as<double>();
  presenter_.Build();
}

FormPort::~FormPort() {
  if (root_.isUndefined()) return;
  Document().call<void>("removeEventListener", val("keydown"), val::module_property("numiraEvent"));
  root_.call<void>("remove");
}

void FormPort::FormDestroyed() {
  // Every control has left already; what is left of the page's form goes with it.
  accessible_.reset();
  peers_.clear();
  byId_.clear();
  if (root_.isUndefined()) return;
  Document().call<void>("removeEventListener", val("keydown"), val::module_property("numiraEvent"));
  root_.call<void>("remove");
  root_ = val::undefined();
}

FormPort::Peer* FormPort::PeerFor(const TControl* control) {
  const auto it = peers_.find(control);
  return it != peers_.end() ? &it->second : nullptr;
}

TWinControl* FormPort::ControlOf(const val& element) const {
  if (element.isNull() || element.isUndefined()) return nullptr;
  const val id = element["dataset"]["peer"];
  if (id.isUndefined()) return nullptr;
  const auto it = byId_.find(std::stoi(id.as<std::string>()));
  return it != byId_.end() ? it->second : nullptr;
}

void FormPort::CreatePeer(TWinControl& control, TWinControl* parent) {
  Peer& peer = peers_[&control];
  peer.id = nextId_++;
  byId_[peer.id] = &control;
  if (parent == nullptr) {
    root_ = Create("div");
    root_.set("className", "numira-form");
    // The form itself can hold the focus, so that hiding a focused button leaves it here.
    root_.set("tabIndex", -1);
    peer.element = root_;
    peer.canvas = Create("canvas");
    peer.canvas.call<void>("setAttribute", val("aria-hidden"), val("true"));
    root_.call<void>("appendChild", peer.canvas);
    accessible_ = std::make_unique<AccessibleLayer>(form_, root_, std::string(kBoardName));
    for (const char* type : {"mousedown", "mouseup", "mousemove", "click", "focusin"}) {
      root_.call<void>("addEventListener", val(type), val::module_property("numiraEvent"));
    }
    // The document's, so that a key pressed while nothing has the focus reaches the form too.
    Document().call<void>("addEventListener", val("keydown"), val::module_property("numiraEvent"));
    announcer_ = Create("div");
    announcer_.set("className", "numira-announcer");
    announcer_.call<void>("setAttribute", val("role"), val("status"));
    root_.call<void>("appendChild", announcer_);
    // In the page from the start, so the first tab stop can take the focus before the show; the
    // page paints nothing before the handler that builds it has returned.
    host_.call<void>("appendChild", root_);
    return;
  }
  if (dynamic_cast<TButton*>(&control) != nullptr) {
    peer.element = Create("button");
    peer.element.set("type", "button");
  } else {
    peer.element = Create("div");
    // What a surface is, the accessible layer says; its paint says nothing.
    peer.element.call<void>("setAttribute", val("aria-hidden"), val("true"));
    peer.canvas = Create("canvas");
    peer.element.call<void>("appendChild", peer.canvas);
  }
  peer.element["dataset"].set("peer", peer.id);
  peer.element.set("className", "numira-" + std::string(peer.canvas.isUndefined() ? "button" : "surface"));
  PeerFor(parent)->element.call<void>("appendChild", peer.element);
  accessible_->Sync(control);
}

void FormPort::DestroyPeer(TWinControl& control) {
  Peer* peer = PeerFor(&control);
  if (peer == nullptr) return;
  peer->element.call<void>("remove");
  byId_.erase(peer->id);
  peers_.erase(&control);
  if (accessible_) accessible_->Forget(control);
}

void FormPort::PlacePeer(TWinControl& control) {
  Peer& peer = *PeerFor(&control);
  val style = peer.element["style"];
  const TBounds r = &control == &form_ ? SurfaceRect(control) : control.BoundsRect();
  if (&control != &form_) {
    style.set("left", Px(r.left));
    style.set("top", Px(r.top));
  }
  style.set("width", Px(r.width));
  style.set("height", Px(r.height));
  if (!peer.canvas.isUndefined()) SizeCanvas(control, peer);
  if (&control != &form_) accessible_->Sync(control);
}

void FormPort::SizeCanvas(const TWinControl& control, Peer& peer) {
  const TBounds r = SurfaceRect(control);
  peer.canvas.set("width", static_cast<int>(std::lround(r.width * density_)));
  peer.canvas.set("height", static_cast<int>(std::lround(r.height * density_)));
  val style = peer.canvas["style"];
  style.set("width", Px(r.width));
  style.set("height", Px(r.height));
}

void FormPort::ShowPeer(TWinControl& control, bool visible) {
  PeerFor(&control)->element["style"].set("display", visible ? "" : "none");
  if (&control != &form_) accessible_->Sync(control);
}

void FormPort::RaisePeer(TWinControl& control) {
  const val element = PeerFor(&control)->element;
  element["parentNode"].call<void>("appendChild", element);
}

void FormPort::SyncText(TWinControl& control) {
  if (&control == &form_) {
    Document().set("title", form_.Caption.Value());
    // Named as the window is, so that a screen reader landing on the form does not read it whole.
    root_.call<void>("setAttribute", val("role"), val("group"));
    root_.call<void>("setAttribute", val("aria-label"), val(DescribeAccessible(form_).name));
    return;
  }
  Peer& peer = *PeerFor(&control);
  if (!peer.canvas.isUndefined()) return;
  peer.element.set("textContent", control.Caption.Value());
  val style = peer.element["style"];
  style.set("font", CssFont(control.Font.InPixels()));
  style.set("color", CssColor(ToRgb(control.Font.Color)));
}

void FormPort::SetTabOrder(const std::vector<TWinControl*>& stops) {
  for (auto& [control, peer] : peers_) {
    if (control != &form_ && peer.canvas.isUndefined()) peer.element.set("tabIndex", -1);
  }
  // Reachable from outside the form; inside it, Tab is the form's own.
  for (TWinControl* stop : stops) {
    if (Peer* peer = PeerFor(stop); peer != nullptr && peer->canvas.isUndefined()) {
      peer->element.set("tabIndex", 0);
    }
  }
  accessible_->SetTabStops(stops);
}

void FormPort::Invalidate(TWinControl& surface, const TBounds& area) {
  Peer* peer = PeerFor(&surface);
  if (peer == nullptr || peer->canvas.isUndefined()) return;
  val context = peer->canvas.call<val>("getContext", val("2d"));
  context.call<void>("setTransform", density_, 0, 0, density_, 0, 0);
  painter_.Paint(context, surface, area);
}

void FormPort::RequestFlush() {
  // Before the browser next paints the page.
  val::global("queueMicrotask")(val::module_property("numiraFlush"));
}

void FormPort::SetFocus(TWinControl* control) {
  // A button takes it itself; a surface through what the accessible layer says it is, so that a
  // screen reader follows; anything else leaves it with the form.
  val element = root_;
  if (control != nullptr && control != &form_) {
    const Peer* peer = PeerFor(control);
    if (peer != nullptr && peer->canvas.isUndefined()) {
      element = peer->element;
    } else if (const val own = accessible_->FocusElement(*control); !own.isUndefined()) {
      element = own;
    }
  }
  if (element.isUndefined()) return;
  movingFocus_ = true;
  element.call<void>("focus");
  movingFocus_ = false;
}

TWinControl* FormPort::FocusedControl() const {
  const val active = Document()["activeElement"];
  if (active.isNull() || active.isUndefined()) return nullptr;
  if (TControl* own = accessible_ ? accessible_->ControlOf(active) : nullptr; own != nullptr) {
    return own->IsWindowed() ? static_cast<TWinControl*>(own) : nullptr;
  }
  return ControlOf(active.call<val>("closest", val("[data-peer]")));
}

void FormPort::Flush() {
  presenter_.Flush();
  // What changes without a notice (a click taken away) is said here, once per change.
  if (accessible_) accessible_->SyncAll();
}

void FormPort::NotifyAccessible(TControl& control, AccessibleNotice notice) {
  if (!accessible_) return;
  if (notice == AccessibleNotice::Destroyed) {
    accessible_->Forget(control);
  } else {
    accessible_->Sync(control);
  }
}

// No frame to wait for; switching tabs or windows is leaving for another program.
bool FormPort::ShowWindow() { return true; }

void FormPort::CloseWindow() {
  root_["style"].set("display", "none");
  presenter_.WindowClosed();
}

void FormPort::Announce(const std::string& text) { announcer_.set("textContent", text); }

void FormPort::Rescale() {
  const double density = val::global("devicePixelRatio").as<double>();
  if (density == density_) return;
  density_ = density;
  for (auto& [control, peer] : peers_) {
    if (!peer.canvas.isUndefined()) SizeCanvas(*static_cast<const TWinControl*>(control), peer);
  }
  presenter_.DensityChanged();
  presenter_.Flush();
}

TWinControl* FormPort::KeyTarget(const val& target) const {
  if (target.isNull() || target.isUndefined() || root_.isUndefined()) return nullptr;
  if (target.strictlyEquals(Document()["body"]) || target.strictlyEquals(Document()["documentElement"])) {
    return &form_;
  }
  if (!root_.call<bool>("contains", target)) return nullptr;
  if (TControl* own = accessible_->ControlOf(target)) {
    return own->IsWindowed() ? static_cast<TWinControl*>(own) : &form_;
  }
  const val element = target.call<val>("closest", val("[data-peer]"));
  TWinControl* control = element.isNull() ? nullptr : ControlOf(element);
  return control != nullptr ? control : &form_;
}

void FormPort::HandleKey(val& event) {
  TWinControl* control = KeyTarget(event["target"]);
  if (control == nullptr) return;
  const TShiftState shift = KeysHeld(event);
  const std::string key = event["key"].as<std::string>();
  // Tab is the form's alone: the page never moves the focus inside it, nor out of it.
  if (key == "Tab" && !shift.Has(ShiftFlag::Ctrl) && !shift.Has(ShiftFlag::Alt)) {
    event.call<void>("preventDefault");
    presenter_.FocusNext(shift.Has(ShiftFlag::Shift));
    return;
  }
  const unsigned short vk = KeyOf(event);
  if (vk == 0) return;
  // A used key does nothing more: Enter clicks a button once however long it is held, Space and
  // the arrows scroll nothing.
  if (presenter_.KeyDown(*control, vk, shift, event["repeat"].as<bool>())) event.call<void>("preventDefault");
}

void FormPort::HandleEvent(val event) {
  const std::string type = event["type"].as<std::string>();
  if (type == "mouseup") {
    // The surface pressed on hears the release wherever it happens, as a desktop's mouse grab does.
    Peer* holder = PeerFor(presenter_.MouseHolder());
    if (holder == nullptr) return;
    const auto [x, y] = PointIn(holder->element, event);
    presenter_.MouseRelease(ButtonOf(event), x, y);
    return;
  }
  if (type == "keydown") {
    HandleKey(event);
    return;
  }
  if (type == "focusin") {
    // The page moved the focus (a click on a button, a screen reader's own move), not the form.
    if (!movingFocus_) {
      TWinControl* control = KeyTarget(event["target"]);
      presenter_.FocusMoved(control == &form_ ? nullptr : control);
    }
    return;
  }
  const val element = event["target"].call<val>("closest", val("[data-peer], .numira-form"));
  if (element.isNull()) return;
  TWinControl* control = element["dataset"]["peer"].isUndefined() ? &form_ : ControlOf(element);
  if (control == nullptr) return;
  if (PeerFor(control)->canvas.isUndefined()) {
    // Buttons: the browser already decided what a click is, by mouse or Space.
    if (type == "click") presenter_.ButtonClicked(*control);
    return;
  }
  const auto [x, y] = PointIn(element, event);
  if (type == "mousemove") {
    presenter_.MouseMove(*control, ShiftOf(event), x, y);
  } else if (type == "mousedown") {
    // A surface never takes the focus, as on the desktops: a press leaves it where it was.
    event.call<void>("preventDefault");
    // The browser counts quick presses in a row; the core says which are double clicks.
    presenter_.MousePress(*control, ButtonOf(event), x, y, event["detail"].as<int>());
  }
}

}  // namespace numira::web
