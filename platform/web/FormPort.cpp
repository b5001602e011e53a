#include "FormPort.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Button.h"
#include "CanvasText.h"
#include "PageTexts.h"
#include "SurfaceComposer.h"
#include "SurfaceMouse.h"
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
TPoint PointIn(const val& element, const val& event) {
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
  val::global("window").call<void>("removeEventListener", val("resize"), val::module_property("numiraEvent"));
  root_.call<void>("remove");
}

void FormPort::FormDestroyed() {
  // Every control has left already; what is left of the page's form goes with it.
  accessible_.reset();
  elements_.Clear();
  for (const auto& [control, peer] : peers_) {
    if (!peer.canvas.isUndefined()) SurfacePainter::ForgetLayer(peer.id);
  }
  damage_.clear();
  peers_.clear();
  byId_.clear();
  if (root_.isUndefined()) return;
  Document().call<void>("removeEventListener", val("keydown"), val::module_property("numiraEvent"));
  val::global("window").call<void>("removeEventListener", val("resize"), val::module_property("numiraEvent"));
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
    peer.element = elements_.Adopt(root_);
    peer.canvas = Create("canvas");
    peer.canvas.call<void>("setAttribute", val("aria-hidden"), val("true"));
    root_.call<void>("appendChild", peer.canvas);
    SurfacePainter::AddLayer(peer.id, peer.canvas);
    accessible_ = std::make_unique<AccessibleLayer>(form_, root_, std::string(kBoardName), elements_);
    for (const char* type : {"mousedown", "mouseup", "mousemove", "click", "focusin"}) {
      root_.call<void>("addEventListener", val(type), val::module_property("numiraEvent"));
    }
    // The document's, so that a key pressed while nothing has the focus reaches the form too.
    Document().call<void>("addEventListener", val("keydown"), val::module_property("numiraEvent"));
    // A new size of the page may move the centred form by a fraction of a pixel.
    val::global("window").call<void>("addEventListener", val("resize"), val::module_property("numiraEvent"));
    announcer_ = Create("div");
    announcer_.set("className", "numira-announcer");
    announcer_.call<void>("setAttribute", val("role"), val("status"));
    root_.call<void>("appendChild", announcer_);
    // In the page from the start, so the first tab stop can take the focus before the show; the
    // page paints nothing before the handler that builds it has returned.
    host_.call<void>("appendChild", root_);
    return;
  }
  peer.button = dynamic_cast<TButton*>(&control) != nullptr;
  // A surface is a region of its layer's canvas, found under the mouse by its place; it needs an
  // element only to hold a button or a canvas of its own, and gets one then.
  if (peer.button) MakeElement(control, peer);
  accessible_->Sync(control);
}

int FormPort::ElementOf(TWinControl& control) {
  Peer& peer = *PeerFor(&control);
  if (peer.element == ElementBatch::kNone) MakeElement(control, peer);
  return peer.element;
}

void FormPort::MakeElement(TWinControl& control, Peer& peer) {
  TWinControl* parent = control.Parent;
  const int holder = ElementOf(*parent);
  peer.element = elements_.Make(peer.button ? "button" : "div", holder);
  // Above the siblings beneath it and under those above it, whichever of them have elements.
  bool above = false;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    if (sibling == &control) {
      above = true;
      continue;
    }
    const Peer* other = above && sibling->IsWindowed() ? PeerFor(sibling) : nullptr;
    if (other != nullptr && other->element != ElementBatch::kNone) {
      elements_.Before(peer.element, other->element);
      break;
    }
  }
  if (peer.button) {
    elements_.Property(peer.element, "type", "button");
  } else {
    // What a surface is, the accessible layer says; its paint says nothing.
    elements_.Attribute(peer.element, "aria-hidden", "true");
  }
  elements_.Attribute(peer.element, "data-peer", std::to_string(peer.id));
  elements_.Property(peer.element, "className", peer.button ? "numira-button" : "numira-surface");
  PlaceElement(control, peer);
  if (!control.Visible) elements_.Style(peer.element, "display", "none");
}

void FormPort::PlaceElement(const TWinControl& control, const Peer& peer) {
  const TBounds r = &control == &form_ ? SurfaceRect(control) : control.BoundsRect();
  if (&control != &form_) {
    elements_.Style(peer.element, "left", Px(r.left));
    elements_.Style(peer.element, "top", Px(r.top));
  }
  elements_.Style(peer.element, "width", Px(r.width));
  elements_.Style(peer.element, "height", Px(r.height));
}

TPoint FormPort::PointInForm(const val& event) const { return PointIn(root_, event); }

void FormPort::DestroyPeer(TWinControl& control) {
  Peer* peer = PeerFor(&control);
  if (peer == nullptr) return;
  if (peer->element != ElementBatch::kNone) elements_.Remove(peer->element);
  if (!peer->button) Damage(peer->placed);
  if (!peer->canvas.isUndefined()) SurfacePainter::ForgetLayer(peer->id);
  byId_.erase(peer->id);
  peers_.erase(&control);
  if (accessible_) accessible_->Forget(control);
}

void FormPort::PlacePeer(TWinControl& control) {
  Peer& peer = *PeerFor(&control);
  if (peer.element != ElementBatch::kNone) PlaceElement(control, peer);
  if (&control != &form_ && !peer.button) {
    // What lay beneath where it was shows again, and it shows where it is now.
    Damage(peer.placed);
    peer.placed = PlaceInForm(control);
    Damage(peer.placed);
  }
  if (!peer.canvas.isUndefined()) SizeCanvas(control, peer);
  if (&control != &form_) accessible_->Sync(control);
}

void FormPort::SizeCanvas(const TWinControl& control, Peer& peer) {
  // Sized at the first frame, once the page has laid the form out.
  if (!originKnown_) {
    Damage(&control == &form_ ? SurfaceRect(form_) : PlaceInForm(control));
    return;
  }
  // A canvas between device pixels would be resampled, and blurred, by the browser: each lies on
  // whole pixels, the nearest to where its element is, as each surface on it does.
  const TBounds r = SurfaceRect(control);
  const double x = DeviceX(control);
  const double y = DeviceY(control);
  const long left = std::lround(x);
  const long top = std::lround(y);
  const int width = static_cast<int>(std::lround(x + r.width * density_) - left);
  const int height = static_cast<int>(std::lround(y + r.height * density_) - top);
  if (width == peer.deviceWidth && height == peer.deviceHeight && left - x == peer.shiftX &&
      top - y == peer.shiftY) {
    return;
  }
  peer.deviceWidth = width;
  peer.deviceHeight = height;
  peer.shiftX = static_cast<double>(left) - x;
  peer.shiftY = static_cast<double>(top) - y;
  peer.canvas.set("width", width);
  peer.canvas.set("height", height);
  val style = peer.canvas["style"];
  // Moved by a transform: a place in the layout is kept to a 64th of a pixel.
  style.set("transform", "translate(" + std::to_string(peer.shiftX / density_) + "px," +
                             std::to_string(peer.shiftY / density_) + "px)");
  style.set("width", std::to_string(width / density_) + "px");
  style.set("height", std::to_string(height / density_) + "px");
  // A canvas given a size is blank.
  Damage(&control == &form_ ? SurfaceRect(form_) : PlaceInForm(control));
}

double FormPort::DeviceX(const TControl& control) const { return originX_ + Offset(control).x * density_; }

double FormPort::DeviceY(const TControl& control) const { return originY_ + Offset(control).y * density_; }

void FormPort::UpdateOrigin() {
  const val box = root_.call<val>("getBoundingClientRect");
  const double x = box["left"].as<double>() * density_;
  const double y = box["top"].as<double>() * density_;
  // Only the fraction matters: the canvases move with their elements by whole pixels.
  const auto fraction = [](double v) { return v - std::floor(v); };
  if (originKnown_ && fraction(x) == fraction(originX_) && fraction(y) == fraction(originY_)) return;
  originKnown_ = true;
  originX_ = x;
  originY_ = y;
  for (auto& [control, peer] : peers_) {
    if (!peer.canvas.isUndefined()) SizeCanvas(*static_cast<const TWinControl*>(control), peer);
  }
}

TPoint FormPort::Offset(const TControl& control) const {
  TPoint at{};
  for (const TControl* c = &control; c != &form_ && c != nullptr; c = c->Parent) {
    at.x += c->Left;
    at.y += c->Top;
  }
  return at;
}

TBounds FormPort::PlaceInForm(const TWinControl& control) const {
  const TPoint at = Offset(control);
  return SurfaceRect(control).Translated(at.x, at.y);
}

void FormPort::Damage(const TBounds& area) {
  if (area.IsEmpty()) return;
  for (const TBounds& known : damage_) {
    if (known.Intersection(area) == area) return;
  }
  std::erase_if(damage_, [&area](const TBounds& known) { return area.Intersection(known) == known; });
  damage_.push_back(area);
  RequestPaint();
}

void FormPort::RequestPaint() {
  if (paintRequested_) return;
  paintRequested_ = true;
  val::global("requestAnimationFrame")(val::module_property("numiraPaint"));
}

void FormPort::ShowPeer(TWinControl& control, bool visible) {
  Peer& peer = *PeerFor(&control);
  if (peer.element != ElementBatch::kNone) elements_.Style(peer.element, "display", visible ? "" : "none");
  if (&control == &form_) return;
  if (!peer.button) Damage(PlaceInForm(control));
  // A button shown or hidden may change which surfaces must cover it.
  RequestPaint();
  accessible_->Sync(control);
}

void FormPort::RaisePeer(TWinControl& control) {
  Peer& peer = *PeerFor(&control);
  if (peer.element != ElementBatch::kNone) elements_.Raise(peer.element);
  if (!peer.button) Damage(PlaceInForm(control));
  RequestPaint();
}

void FormPort::UpdateLayers() {
  // The buttons met so far, bottom first: a surface above one of them covers it.
  std::vector<TBounds> buttons;
  const auto visit = [&](const auto& self, const TWinControl& parent) -> void {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* child = parent.Controls(i);
      if (!child->IsWindowed() || !child->Visible) continue;
      auto& windowed = static_cast<TWinControl&>(*child);
      Peer* peer = PeerFor(&windowed);
      if (peer == nullptr) continue;
      const TBounds place = PlaceInForm(windowed);
      if (peer->button) {
        buttons.push_back(place);
        continue;
      }
      const bool covers = std::any_of(buttons.begin(), buttons.end(),
                                      [&place](const TBounds& button) { return button.Intersects(place); });
      if (covers == peer->canvas.isUndefined()) Lift(windowed, *peer, covers);
      self(self, windowed);
    }
  };
  visit(visit, form_);
}

void FormPort::Lift(TWinControl& control, Peer& peer, bool lifted) {
  if (lifted) {
    peer.canvas = Create("canvas");
    peer.deviceWidth = peer.deviceHeight = -1;
    // Beneath what the surface holds.
    elements_.Element(ElementOf(control)).call<void>("prepend", peer.canvas);
    SurfacePainter::AddLayer(peer.id, peer.canvas);
    SizeCanvas(control, peer);
  } else {
    SurfacePainter::ForgetLayer(peer.id);
    peer.canvas.call<void>("remove");
    peer.canvas = val::undefined();
  }
  Damage(PlaceInForm(control));
}

DevicePlace FormPort::DeviceRect(const TWinControl& layer, const TWinControl& control, TPoint at) const {
  const TBounds r = SurfaceRect(control);
  const double x = DeviceX(layer) + at.x * density_;
  const double y = DeviceY(layer) + at.y * density_;
  const long left = std::lround(x);
  const long top = std::lround(y);
  return {static_cast<int>(left - std::lround(DeviceX(layer))),
          static_cast<int>(top - std::lround(DeviceY(layer))),
          static_cast<int>(std::lround(x + r.width * density_) - left),
          static_cast<int>(std::lround(y + r.height * density_) - top), density_};
}

void FormPort::PaintTree(const TWinControl& layer, const TWinControl& control, TPoint at, const TBounds& area,
                         const TBounds& visible, const TBounds& pixels) {
  const TBounds shown = SurfaceRect(control).Translated(at.x, at.y).Intersection(visible);
  const TBounds part = shown.Intersection(area);
  if (part.IsEmpty()) return;
  const TBounds own = part.Translated(-at.x, -at.y);
  const DevicePlace place = DeviceRect(layer, control, at);
  const TBounds clip = pixels.Intersection({place.x, place.y, place.width, place.height});
  if (!clip.IsEmpty()) painter_.Paint(ComposeSurface(control, own), place, clip);
  for (int i = 0; i < control.ControlCount(); ++i) {
    const TControl* child = control.Controls(i);
    if (!child->IsWindowed() || !child->Visible) continue;
    const auto& windowed = static_cast<const TWinControl&>(*child);
    const Peer* peer = PeerFor(&windowed);
    // A button is its own element; a surface with a canvas of its own is drawn there.
    if (peer == nullptr || peer->button || !peer->canvas.isUndefined()) continue;
    PaintTree(layer, windowed, {at.x + windowed.Left, at.y + windowed.Top}, area, shown, clip);
  }
}

void FormPort::Paint() {
  paintRequested_ = false;
  if (root_.isUndefined()) return;
  // Where the form lies depends on what its elements are.
  elements_.Commit();
  UpdateOrigin();
  UpdateLayers();
  if (damage_.empty()) return;
  const std::vector<TBounds> damage = std::move(damage_);
  damage_.clear();
  // Logical pixels on whole device pixels: each surface's pixels are exactly its area's.
  const bool whole = density_ == std::floor(density_) && originX_ == std::floor(originX_) &&
                     originY_ == std::floor(originY_);
  for (auto& [control, peer] : peers_) {
    if (peer.canvas.isUndefined()) continue;
    const auto& layer = *static_cast<const TWinControl*>(control);
    if (!layer.Showing() && &layer != &form_) continue;
    painter_.Target(peer.id);
    const TPoint base = Offset(layer);
    const TBounds canvas{0, 0, peer.deviceWidth, peer.deviceHeight};
    for (const TBounds& changed : damage) {
      TBounds area = changed.Translated(-base.x, -base.y);
      // The device pixels the area touches, whole: a pixel drawn in part would blend what lay
      // there before with what is drawn now. Where the logical pixels are not whole device pixels,
      // everything that reaches into those pixels is drawn again.
      const auto from = [&](int v, double shift) {
        return static_cast<int>(std::floor(v * density_ - shift));
      };
      const auto to = [&](int v, double shift) { return static_cast<int>(std::ceil(v * density_ - shift)); };
      const int margin = whole ? 0 : 1;
      const int left = from(area.left, peer.shiftX) - margin;
      const int top = from(area.top, peer.shiftY) - margin;
      const TBounds pixels = TBounds{left, top, to(area.Right(), peer.shiftX) + margin - left,
                                     to(area.Bottom(), peer.shiftY) + margin - top}
                                 .Intersection(canvas);
      if (!whole) area = {area.left - 3, area.top - 3, area.width + 6, area.height + 6};
      PaintTree(layer, layer, {}, area, SurfaceRect(layer), pixels);
    }
  }
  painter_.Replay();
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
  if (!peer.button) return;
  elements_.Property(peer.element, "textContent", control.Caption.Value());
  elements_.Style(peer.element, "font", CssFont(control.Font.InPixels()));
  elements_.Style(peer.element, "color", CssColor(ToRgb(control.Font.Color)));
}

void FormPort::SetTabOrder(const std::vector<TWinControl*>& stops) {
  for (auto& [control, peer] : peers_) {
    if (peer.button) elements_.Property(peer.element, "tabIndex", -1);
  }
  // Reachable from outside the form; inside it, Tab is the form's own.
  for (TWinControl* stop : stops) {
    if (Peer* peer = PeerFor(stop); peer != nullptr && peer->button) {
      elements_.Property(peer->element, "tabIndex", 0);
    }
  }
  accessible_->SetTabStops(stops);
}

void FormPort::Invalidate(TWinControl& surface, const TBounds& area) {
  const Peer* peer = PeerFor(&surface);
  if (peer == nullptr || peer->button) return;
  const TPoint at = Offset(surface);
  Damage(area.Translated(at.x, at.y));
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
    if (peer != nullptr && peer->button) {
      element = elements_.Element(peer->element);
    } else if (const val own = accessible_->FocusElement(*control); !own.isUndefined()) {
      element = own;
    }
  }
  if (element.isUndefined()) return;
  elements_.Commit();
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

void FormPort::Flush() { presenter_.Flush(); }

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
  elements_.Commit();
  root_["style"].set("display", "none");
  presenter_.WindowClosed();
}

void FormPort::Announce(const std::string& text) { announcer_.set("textContent", text); }

void FormPort::Rescale() {
  const double density = val::global("devicePixelRatio").as<double>();
  if (density == density_) return;
  density_ = density;
  // Every canvas takes its new size when the frame finds where the form lies at this density.
  originKnown_ = false;
  presenter_.DensityChanged();
  presenter_.Flush();
  // Now, not a frame later: the canvases are blank from their new size.
  Paint();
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
    TWinControl* holder = presenter_.MouseHolder();
    if (PeerFor(holder) == nullptr) return;
    const TPoint in = PointInForm(event);
    const TPoint at = Offset(*holder);
    presenter_.MouseRelease(ButtonOf(event), in.x - at.x, in.y - at.y);
    return;
  }
  if (type == "keydown") {
    HandleKey(event);
    return;
  }
  if (type == "resize") {
    RequestPaint();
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
  if (PeerFor(control)->button) {
    // Buttons: the browser already decided what a click is, by mouse or Space.
    if (type == "click") presenter_.ControlClicked(*control);
    return;
  }
  // Buttons are the page's to find; the other surfaces are regions of the form's canvas.
  const SurfacePoint under = SurfaceAt(form_, PointInForm(event), [this](const TWinControl& surface) {
    const Peer* peer = PeerFor(&surface);
    return peer == nullptr || peer->button;
  });
  control = under.surface;
  const int x = under.at.x;
  const int y = under.at.y;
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
