/*
 * Translates between a form and its window: changes the form reports to its observer become port
 * calls, and what the port reports of window, mouse and keyboard becomes calls on the form and its
 * controls. Build creates the peers that Show then places and focuses. Membership in peers_
 * decides whether a windowed control's changes are acted on. Painting is deferred: changes collect
 * in changedSurfaces_ and repaints_, one flush is requested, and Flush invalidates what they
 * reach.
 */
#include "FormPresenter.h"

#include <utility>

#include "Button.h"
#include "FirstPlacement.h"
#include "KeyboardFocus.h"
#include "Monitors.h"
#include "RepaintReach.h"
#include "SurfaceRect.h"

namespace numira {
namespace {

TWinControl* ParentOf(const TControl& control) { return control.Parent; }

bool IsButton(const TControl& control) { return dynamic_cast<const TButton*>(&control) != nullptr; }

// Relies on the four arrow codes being consecutive, left, up, right, down, as the Windows virtual
// key codes are.
bool IsArrow(unsigned short key) { return key >= vkLeft && key <= vkDown; }

}  // namespace

FormPresenter::FormPresenter(TForm& form, PresenterPort& port) : form_(form), port_(port) {
  form_.SetObserver(this);
}

FormPresenter::~FormPresenter() {
  // Once the form is destroyed form_ refers to nothing, so the observer is detached only while the
  // form lives.
  if (!formGone_) form_.SetObserver(nullptr);
}

void FormPresenter::Build() {
  CreatePeers(form_);
  port_.SyncFrame();
  ApplyTabOrder();
}

void FormPresenter::Show() {
  // The frame is not known yet, so this centres the client area; NoteFrame centres the frame.
  const TPoint at = FirstPlacement(form_);
  form_.Left.Store(at.x);
  form_.Top.Store(at.y);
  port_.MoveFrame(FramePlace());
  form_.Visible.Store(true);
  FocusFirstTabStop();
  // ShowWindow answers whether the frame is already known. If it is not, activation waits for
  // WindowExposed or FocusArrived.
  if (activation_.Shown(port_.ShowWindow())) ActivateForm();
  RequestFlush();
}

void FormPresenter::CreatePeers(TControl& control) {
  accessible_.Track(control);
  if (!control.IsWindowed()) {
    // Its surface paints it: whole when the surface is new, its place when it joins one.
    repaints_.Track(control);
    return;
  }
  auto& windowed = static_cast<TWinControl&>(control);
  // The parent's peer exists by now, because the recursion at the end runs only after a control's
  // own peer is made.
  port_.CreatePeer(windowed, ParentOf(control));
  peers_.insert(&control);
  // Without an entry here MouseOf returns null for a button, so surface mouse reports on it do
  // nothing; its clicks come through ControlClicked.
  if (!IsButton(control)) mice_[&control] = std::make_unique<SurfaceMouse>(windowed);
  port_.PlacePeer(windowed);
  port_.SyncText(windowed);
  // The form's own window stays hidden until Show calls ShowWindow.
  if (&control != &form_) port_.ShowPeer(windowed, control.Visible);
  MarkSurfaceChanged(windowed);
  for (int i = 0; i < windowed.ControlCount(); ++i) CreatePeers(*windowed.Controls(i));
}

void FormPresenter::ForgetPeers(TControl& control) {
  Tell(accessible_.Removed(control));
  formMouse_.Forget(control);
  if (!control.IsWindowed()) {
    repaints_.Removed(control);
    return;
  }
  auto& windowed = static_cast<TWinControl&>(control);
  for (int i = windowed.ControlCount() - 1; i >= 0; --i) ForgetPeers(*windowed.Controls(i));
  changedSurfaces_.erase(&windowed);
  if (savedFocus_ == &windowed) savedFocus_ = nullptr;
  if (entered_ == &windowed) entered_ = nullptr;
  if (const auto mouse = mice_.find(&control); mouse != mice_.end()) {
    // Ownership moves to retiredMice_ until the next Flush destroys it, which is why a flush is
    // requested even if nothing needs painting.
    retiredMice_.push_back(std::move(mouse->second));
    mice_.erase(mouse);
    RequestFlush();
  }
  if (peers_.erase(&control) != 0) port_.DestroyPeer(windowed);
}

void FormPresenter::ControlInserted(TControl& control) {
  TWinControl* parent = ParentOf(control);
  // A control put into a parent that has no peer yet is skipped here; CreatePeers reaches it when
  // the parent gets its own.
  if (parent == nullptr || !HasPeer(*parent)) return;
  CreatePeers(control);
  if (control.IsWindowed()) {
    // A board inserts its cells one by one: the stops are told once, when the handler has returned.
    tabOrderChanged_ = true;
    RequestFlush();
  } else {
    MarkGraphicChanged(control);
  }
}

void FormPresenter::ControlRemoved(TControl& control) {
  if (!control.IsWindowed()) {
    Tell(accessible_.Removed(control));
    formMouse_.Forget(control);
    if (!repaints_.Tracks(control)) return;
    const std::vector<TBounds> area = repaints_.Removed(control);
    // The vacated area is invalidated on the parent at once, not at the next flush, so Parent must
    // still be set when the removal is reported.
    if (TWinControl* parent = ParentOf(control)) {
      for (const TBounds& part : area) Repaint(*parent, part);
    }
    return;
  }
  if (!HasPeer(control)) return;
  // Has to come before ForgetPeers, which destroys the peer that may hold the focus.
  KeepFocusOffLeaving(control);
  ForgetPeers(control);
}

void FormPresenter::ControlChanged(TControl& control, Change what) {
  if (!control.IsWindowed()) {
    if (repaints_.Tracks(control)) MarkGraphicChanged(control);
    Tell(accessible_.Changed(control, what));
    return;
  }
  if (!HasPeer(control)) return;
  auto& windowed = static_cast<TWinControl&>(control);
  switch (what) {
    case Change::Bounds:
      ApplyBounds(windowed);
      break;
    case Change::Visibility:
      ApplyVisibility(windowed);
      break;
    case Change::Text:
    case Change::Look:
    case Change::TextSize:
      port_.SyncText(windowed);
      if (!IsButton(control)) MarkSurfaceChanged(windowed);
      break;
    case Change::Order:
      port_.RaisePeer(windowed);
      break;
    case Change::Focus:
      ApplyTabOrder();
      break;
    case Change::Frame:
      port_.SyncFrame();
      break;
  }
  Tell(accessible_.Changed(control, what));
}

void FormPresenter::ApplyBounds(TWinControl& control) {
  port_.PlacePeer(control);
  if (&control != &form_) {
    if (!IsButton(control)) MarkSurfaceChanged(control);
    return;
  }
  // A window's position is its frame's, as Left and Top are.
  const TPoint place = FramePlace();
  if (port_.FramePosition() != place) {
    port_.MoveFrame(place);
  } else {
    // Kept on the desktop where it already is: Left and Top say so.
    WindowMoved(place);
  }
}

void FormPresenter::ApplyVisibility(TWinControl& control) {
  // Done before the peer is hidden, while the port can still report the focus inside it.
  if (!control.Visible) KeepFocusOffLeaving(control);
  port_.ShowPeer(control, control.Visible);
  if (control.Visible && !IsButton(control)) MarkSurfaceChanged(control);
}

void FormPresenter::ApplyTabOrder() { port_.SetTabOrder(TabStops(form_)); }

void FormPresenter::FocusFirstTabStop() {
  if (TWinControl* first = FirstFocus(form_)) MoveFocus(first);
}

void FormPresenter::MoveFocus(TWinControl* control) {
  port_.SetFocus(control);
  // If the port also reports this move through FocusMoved, NoteFocus finds the control already in
  // entered_ and Enter runs only once.
  NoteFocus(control);
}

void FormPresenter::NoteFocus(TWinControl* control) {
  if (control == entered_) return;
  // Set before Enter runs, so a handler that moves the focus on is compared with the control just
  // entered.
  entered_ = control;
  if (control != nullptr) control->Enter();
}

// A toolkit would pass the focus on to the next button; the form keeps it instead, so a key
// pressed next presses nothing.
void FormPresenter::KeepFocusOffLeaving(TControl& leaving) {
  if (TakesFocusAway(leaving, port_.FocusedControl())) MoveFocus(nullptr);
  // Clearing entered_ drops a pointer to a control that may be about to go, and lets a later
  // return to it count as a new arrival.
  if (entered_ != nullptr && TakesFocusAway(leaving, entered_)) entered_ = nullptr;
}

void FormPresenter::MarkGraphicChanged(const TControl& graphic) {
  if (repaints_.Changed(graphic)) RequestFlush();
}

void FormPresenter::MarkSurfaceChanged(TWinControl& surface) {
  // Only the first mark of a surface asks for a flush; further marks find it in the set.
  if (changedSurfaces_.insert(&surface).second) RequestFlush();
}

void FormPresenter::RequestFlush() {
  if (flushRequested_) return;
  flushRequested_ = true;
  // A handler sets Left, Top, Width and Height one by one; paint once, when it has returned.
  port_.RequestFlush();
}

void FormPresenter::Flush() {
  // Cleared first, so a change made while flushing can request another flush.
  flushRequested_ = false;
  // Must not run inside a mouse handler, since a retired mouse may be the one running it.
  retiredMice_.clear();
  if (std::exchange(tabOrderChanged_, false)) ApplyTabOrder();
  // The set is copied and emptied before painting, so a surface marked during the loop neither
  // disturbs it nor gets lost.
  const std::vector<TWinControl*> surfaces(changedSurfaces_.begin(), changedSurfaces_.end());
  changedSurfaces_.clear();
  for (TWinControl* surface : surfaces) Repaint(*surface, SurfaceRect(*surface));
  for (const RepaintTracker::Repaint& repaint : repaints_.Flush()) {
    for (const TBounds& area : repaint.area) Repaint(*repaint.parent, area);
  }
  Tell(accessible_.Sweep());
}

void FormPresenter::Repaint(const TWinControl& surface, const TBounds& area) {
  for (const SurfaceArea& reached : RepaintReach(surface, area)) {
    auto* target = const_cast<TWinControl*>(reached.surface);
    if (HasPeer(*target) && !IsButton(*target)) port_.Invalidate(*target, reached.area);
  }
}

void FormPresenter::Tell(const AccessibleNoticeList& notices) {
  for (const auto& [control, notice] : notices) port_.NotifyAccessible(*control, notice);
}

void FormPresenter::WindowExposed() {
  // The form learns its frame extents before Activate, so activation works with the real outer
  // size.
  NoteFrame();
  if (activation_.FrameKnown()) form_.Activate();
}

void FormPresenter::WholeWindowPainted() {
  // The board is built as the window first shows, before its first frame; without this the flush
  // after that frame would paint each of its cells once more.
  changedSurfaces_.clear();
  // Each graphic control was painted where it stands now, which is where its next change starts.
  repaints_.Flush();
}

void FormPresenter::WindowDeactivated() {
  deactivated_ = true;
  // ForgetPeers clears this if the control goes while the window is inactive.
  savedFocus_ = port_.FocusedControl();
}

void FormPresenter::FocusArrived(bool fromAnotherWindowOfOurs) {
  FocusFrom from = FocusFrom::AnotherProgram;
  if (fromAnotherWindowOfOurs) {
    from = FocusFrom::AnotherWindowOfOurs;
  } else if (!hadFocus_) {
    from = FocusFrom::Nothing;
  }
  hadFocus_ = true;
  // Without an earlier deactivation the focus stays where Show put it. After one, a saved control
  // that no longer shows leaves the focus on no control, rather than on another tab stop.
  if (std::exchange(deactivated_, false)) {
    TWinControl* saved = std::exchange(savedFocus_, nullptr);
    MoveFocus(saved != nullptr && saved->Showing() ? saved : nullptr);
  }
  if (activation_.FocusArrived(from)) ActivateForm();
}

void FormPresenter::ActivateForm() {
  NoteFrame();
  form_.Activate();
}

void FormPresenter::NoteFrame() {
  const FrameExtents frame = port_.Frame();
  form_.SetFrameExtents(frame.left, frame.top, frame.right, frame.bottom);
  // The extents are refreshed on every call, but the placing happens once; otherwise each
  // activation would undo a move made since by the user or the program.
  if (placedWithFrame_) return;
  placedWithFrame_ = true;
  const TPoint at = FirstPlacement(form_);
  form_.Left = at.x;
  form_.Top = at.y;
}

TPoint FormPresenter::FramePlace() const {
  return FrameOnDesktop({form_.Left, form_.Top, form_.Width, form_.Height}, port_.Monitors());
}

void FormPresenter::WindowMoved(TPoint at) {
  form_.Left.Store(at.x);
  form_.Top.Store(at.y);
}

void FormPresenter::WindowClosed() { form_.WindowClosed(); }

void FormPresenter::CloseRequested() { port_.CloseWindow(); }

void FormPresenter::FormDestroyed() {
  // The flag keeps the destructor, FocusNext, FocusMoved, FocusedControl and KeyDown off the form,
  // and the emptied peers_ makes later reports about its controls fail HasPeer.
  formGone_ = true;
  tabOrderChanged_ = false;
  formMouse_ = FormMouse{};
  savedFocus_ = nullptr;
  entered_ = nullptr;
  peers_.clear();
  mice_.clear();
  changedSurfaces_.clear();
  port_.FormDestroyed();
}

void FormPresenter::Announce(const std::string& text) { port_.Announce(text); }

SurfaceMouse* FormPresenter::MouseOf(TWinControl& surface) {
  const auto it = mice_.find(&surface);
  return it != mice_.end() ? it->second.get() : nullptr;
}

void FormPresenter::MouseMove(TWinControl& surface, TShiftState shift, int x, int y) {
  if (SurfaceMouse* mouse = MouseOf(surface)) mouse->Move(shift, x, y);
}

void FormPresenter::MousePress(TWinControl& surface, TMouseButton button, int x, int y, int count) {
  if (SurfaceMouse* mouse = MouseOf(surface)) formMouse_.Press(*mouse, button, x, y, count);
}

TWinControl* FormPresenter::MouseHolder() const {
  const SurfaceMouse* holder = formMouse_.Holder();
  return holder != nullptr ? &holder->Surface() : nullptr;
}

void FormPresenter::MouseRelease(TMouseButton button, int x, int y) { formMouse_.Release(button, x, y); }

void FormPresenter::ControlClicked(TWinControl& control) {
  if (HasPeer(control)) control.Click();
}

void FormPresenter::FocusNext(bool backwards) {
  if (formGone_) return;
  TShiftState shift;
  if (backwards) shift.Add(ShiftFlag::Shift);
  unsigned short key = vkTab;
  if (form_.KeyPreview) form_.KeyDown(key, shift);
  // A form with KeyPreview keeps Tab for itself by setting the key to zero in its handler; the
  // focus then stays put.
  if (key == 0) return;
  if (TWinControl* next = NextFocus(form_, port_.FocusedControl(), backwards)) MoveFocus(next);
}

void FormPresenter::FocusMoved(TWinControl* control) {
  // A null control passes while the form lives: it resets entered_, so the next control to get the
  // focus hears Enter even if it had it before.
  if (formGone_ || (control != nullptr && !HasPeer(*control))) return;
  NoteFocus(control);
}

void FormPresenter::FocusRequested(TWinControl& control) {
  if (HasPeer(control)) MoveFocus(&control);
}

TWinControl* FormPresenter::FocusedControl() const { return formGone_ ? nullptr : port_.FocusedControl(); }

void FormPresenter::DensityChanged() {
  for (const TControl* control : peers_) {
    // The downcast holds because CreatePeers inserts only windowed controls into peers_.
    if (!IsButton(*control)) MarkSurfaceChanged(*static_cast<TWinControl*>(const_cast<TControl*>(control)));
  }
}

bool FormPresenter::KeyDown(TWinControl& control, unsigned short key, TShiftState shift, bool repeat) {
  if (formGone_ || key == 0 || !HasPeer(control)) return false;
  auto* button = dynamic_cast<TButton*>(&control);
  // Space on a button is the toolkit's own press and release.
  if (button != nullptr && key == vkSpace) return false;
  // A held key walks on, but presses, toggles and dismisses once per stroke.
  if (repeat && !IsArrow(key)) return true;
  if (form_.KeyPreview) form_.KeyDown(key, shift);
  // The form hears the key first and can stop it by zeroing it. When the form itself is the target
  // it is left out here, or it would hear the key twice.
  if (key != 0 && &control != &form_) control.KeyDown(key, shift);
  if (key == 0) return true;
  // A key nobody zeroed counts as handled only if a button acts on it; on a panel the answer is
  // false and the toolkit may use the key.
  return button != nullptr && button->PressKey(key);
}

}  // namespace numira
