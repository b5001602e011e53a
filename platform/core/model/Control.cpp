/*
 * Keeps the tree of which control is shown in which, lays out aligned children and reports changes
 * to the form's observer. InsertControl and RemoveControl update the parent's list and the child's
 * parent link together. A property change realigns the parent if placement is affected, lets the
 * control react, then notifies. The observer is found through the topmost parent, so controls
 * outside a form report to nobody.
 */
#include "Control.h"

#include <algorithm>

#include "ControlObserver.h"
#include "Form.h"

namespace numira {

namespace {

// Everything the control shows goes first, deepest first, so that each is heard while what holds
// it still stands.
void ReportRemoved(ControlObserver& observer, TControl& control) {
  if (control.IsWindowed()) {
    const auto& windowed = static_cast<const TWinControl&>(control);
    for (int i = windowed.ControlCount() - 1; i >= 0; --i) ReportRemoved(observer, *windowed.Controls(i));
  }
  observer.ControlRemoved(control);
}

}  // namespace

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      Left(*this, Change::Bounds),
      Top(*this, Change::Bounds),
      Width(*this, Change::Bounds),
      Height(*this, Change::Bounds),
      Visible(*this, Change::Visibility, true),
      Align(*this, Change::Bounds, alNone),
      Caption(*this, Change::Text),
      Color(*this, Change::Look, clBtnFace),
      Font(*this),
      Parent(*this) {}

// Has nothing to do if the link was already cut; otherwise it keeps the parent's list from holding
// a dangling pointer.
TControl::~TControl() {
  if (Parent.parent_ != nullptr) Parent.parent_->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  Parent = nullptr;
  TComponent::BeforeDestruction();
}

TControl::ParentLink& TControl::ParentLink::operator=(TWinControl* parent) {
  if (parent == parent_) return *this;
  // Removal comes first because it clears parent_, which InsertControl then sets. Assigning the
  // current parent returns earlier and so keeps the stacking order.
  if (parent_ != nullptr) parent_->RemoveControl(&self_);
  if (parent != nullptr) parent->InsertControl(&self_);
  return *this;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TControl::BringToFront() {
  if (Parent.parent_ == nullptr) return;
  Parent.parent_->MoveToFront(this);
  Notify(Change::Order);
}

// Only the chain of Visible flags is tested, so a visible control without a parent counts as
// showing.
bool TControl::Showing() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent.parent_) {
    if (!c->Visible) return false;
  }
  return true;
}

// Yields nullptr when the topmost parent is not a form, for instance while a panel has not been
// placed yet.
TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->Parent.parent_ != nullptr) top = top->Parent.parent_;
  return const_cast<TForm*>(top->AsForm());
}

void TControl::Click() { OnClick(this); }

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::PropertyChanged(Change what) {
  // Visibility counts as placement because hiding an aligned control frees its strip for its
  // siblings.
  const bool placement = what == Change::Bounds || what == Change::Visibility;
  if (placement && Parent.parent_ != nullptr && Align != alNone) Parent.parent_->Realign();
  Changed(what);
  Notify(what);
}

void TControl::Notify(Change what) {
  if (ControlObserver* observer = FormObserver()) observer->ControlChanged(*this, what);
}

ControlObserver* TControl::FormObserver() const {
  const TForm* form = ParentForm();
  return form != nullptr ? form->Observer() : nullptr;
}

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner),
      TabStop(*this, Change::Focus, false),
      TabOrder(*this, Change::Focus, -1),
      ParentBackground(*this, Change::Look, false) {}

TWinControl::~TWinControl() {
  // Owned children go while this is still a whole window, so they can leave it cleanly.
  DestroyComponents();
  // Children owned elsewhere outlive this window; clearing their link stops their destructors from
  // calling back into it.
  for (TControl* child : controls_) child->Parent.parent_ = nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  control->Parent.parent_ = this;
  if (control->Align != alNone) Realign();
  if (ControlObserver* observer = FormObserver()) observer->ControlInserted(*control);
}

void TWinControl::RemoveControl(TControl* control) {
  // Reported before anything is unlinked, so the observer can still walk from each control up to
  // the form.
  if (ControlObserver* observer = FormObserver()) ReportRemoved(*observer, *control);
  const auto it = std::find(controls_.rbegin(), controls_.rend(), control);
  // A reverse iterator's base() points one past its element, hence the step forward before
  // converting.
  if (it != controls_.rend()) controls_.erase(std::next(it).base());
  control->Parent.parent_ = nullptr;
  if (control->Align != alNone) Realign();
}

void TWinControl::SetFocus() {
  if (ControlObserver* observer = FormObserver()) observer->FocusRequested(*this);
}

bool TWinControl::Focused() const {
  const ControlObserver* observer = FormObserver();
  return observer != nullptr && observer->FocusedControl() == this;
}

// Compares addresses only and never dereferences `control`.
bool TWinControl::HasChild(const TControl* control) const {
  return std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

void TWinControl::MoveToFront(TControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  // The last entry is topmost: moving A in [A, B, C] gives [B, C, A], and the others keep their
  // order.
  if (it != controls_.end()) std::rotate(it, std::next(it), controls_.end());
}

void TWinControl::Changed(Change what) {
  if (what == Change::Bounds) Realign();
}

// Each aligned child takes a strip off the remaining rectangle r. In a 200 by 100 client area, an
// alTop child 30 high leaves 200 by 70; an alLeft child 50 wide then gets 50 by 70 at (0, 30), and
// alClient gets 150 by 70 at (50, 30). Children with the same alignment are served in stacking
// order, and several alClient children get the same rectangle.
void TWinControl::Realign() {
  // SetBounds below changes child properties, which call back into this method through
  // PropertyChanged; the flag stops that recursion.
  if (aligning_) return;
  aligning_ = true;
  TBounds r = ClientRect();
  for (const TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (!c->Visible || c->Align != kind) continue;
      // Clamping keeps r from going negative when children ask for more than is left. The clamped
      // size is written to the child, so its earlier, larger size is not remembered.
      const int w = std::min<int>(c->Width, r.width);
      const int h = std::min<int>(c->Height, r.height);
      switch (kind) {
        case alTop:
          c->SetBounds(r.left, r.top, r.width, h);
          r.top += h;
          r.height -= h;
          break;
        case alBottom:
          c->SetBounds(r.left, r.Bottom() - h, r.width, h);
          r.height -= h;
          break;
        case alLeft:
          c->SetBounds(r.left, r.top, w, r.height);
          r.left += w;
          r.width -= w;
          break;
        case alRight:
          c->SetBounds(r.Right() - w, r.top, w, r.height);
          r.width -= w;
          break;
        case alClient:
          c->SetBounds(r.left, r.top, r.width, r.height);
          break;
        case alNone:
          break;
      }
    }
  }
  aligning_ = false;
}

}  // namespace numira
