#pragma once

#include <string>
#include <vector>

#include "Color.h"
#include "Component.h"
#include "Events.h"
#include "Font.h"
#include "Geometry.h"
#include "Property.h"

namespace numira {

class TWinControl;
class TForm;
class ControlObserver;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Anything with a place in a parent: a window of its own (TWinControl) or one its parent paints.
class TControl : public TComponent, public PropertyHost {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  Property<int> Left;
  Property<int> Top;
  Property<int> Width;
  Property<int> Height;
  Property<bool> Visible;
  Property<TAlign> Align;
  Property<std::string> Caption;
  Property<TColor> Color;
  TFont Font;

  TNotifyEvent OnClick;
  TMouseMoveEvent OnMouseMove;

  // Where the control is shown; separate from its Owner, who frees it.
  class ParentLink {
   public:
    explicit ParentLink(TControl& self) : self_(self) {}
    ParentLink(const ParentLink&) = delete;
    ParentLink& operator=(const ParentLink&) = delete;
    operator TWinControl*() const { return parent_; }
    TWinControl* operator->() const { return parent_; }
    ParentLink& operator=(TWinControl* parent);

   private:
    friend class TControl;
    friend class TWinControl;
    TControl& self_;
    TWinControl* parent_ = nullptr;
  } Parent;

  void SetBounds(int left, int top, int width, int height);
  TBounds BoundsRect() const { return {Left, Top, Width, Height}; }

  // Moves the control above its siblings of the same kind.
  void BringToFront();

  virtual bool IsWindowed() const { return false; }
  // The form this control is, if it is one. Every property change asks it of the topmost parent,
  // where a dynamic cast would compare type names.
  virtual const TForm* AsForm() const { return nullptr; }
  // Shown, and every parent up to the form shown as well.
  bool Showing() const;
  TForm* ParentForm() const;

  // Input, as the presentation delivers it.
  virtual void Click();
  virtual void MouseMove(TShiftState shift, int x, int y);

 protected:
  // Leaves the parent while still whole, so the presentation hears of a complete control.
  void BeforeDestruction() override;
  void PropertyChanged(Change what) override;
  // Lets a kind of control react to its own properties before the presentation hears.
  virtual void Changed(Change /*what*/) {}
  void Notify(Change what);
  // The presentation of the form this control is shown in, if it has one.
  ControlObserver* FormObserver() const;

 private:
  friend class TWinControl;
};

// A control with a window of its own: it has children and lies above every graphic sibling.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  Property<bool> TabStop;
  Property<int> TabOrder;
  Property<bool> ParentBackground;

  TKeyEvent OnKeyDown;
  TNotifyEvent OnEnter;

  // Asks the presentation for the keyboard focus; without one there is no focus to take.
  void SetFocus();
  bool Focused() const;

  // Input, as the presentation delivers it: a key pressed while this control has the focus, and
  // the focus arriving here.
  void KeyDown(unsigned short& key, TShiftState shift) { OnKeyDown(this, key, shift); }
  void Enter() { OnEnter(this); }

  // The children in stacking order, bottom first.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  // Whether `control` is shown directly in this one; a pointer that may be stale is fine.
  bool HasChild(const TControl* control) const;

  bool IsWindowed() const override { return true; }

  // The area that aligned children share, in this control's own coordinates.
  virtual TBounds ClientRect() const { return {0, 0, Width, Height}; }
  // Lays the aligned children out: top, bottom, left, right, then client.
  void Realign();

 protected:
  void Changed(Change what) override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveToFront(TControl* control);

  std::vector<TControl*> controls_;
  bool aligning_ = false;
};

// Painted by its parent; has no window of its own.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

}  // namespace numira
