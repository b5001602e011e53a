#pragma once

#include <string>
#include <vector>

#include "Control.h"
#include "Geometry.h"
#include "Monitors.h"

namespace numira {

// What a screen reader is told about a control; which change tells what is the presenter's rule.
// StateChanged is a mark made or taken back; ReadOnlyChanged a control that starts or stops answering
// clicks.
enum class AccessibleNotice {
  NameChanged,
  StateChanged,
  ReadOnlyChanged,
  Shown,
  Hidden,
  Moved,
  Alert,
  Destroyed
};

// The outer frame a desktop adds around the window's client area, in model units.
struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The toolkit calls a presenter makes: a port carries them out and decides nothing. Windowed
// controls have a native peer each (the form a top-level window, a button the toolkit's button,
// any other a surface that paints itself); graphic controls are painted by their parent. All
// geometry is in model units (logical pixels at 96 dpi); the port scales to its density.
class PresenterPort {
 public:
  // A peer for `control` inside `parent`'s peer; the form's (parent nullptr) is the window.
  virtual void CreatePeer(TWinControl& control, TWinControl* parent) = 0;
  // The peer goes; the presenter destroys a subtree innermost first.
  virtual void DestroyPeer(TWinControl& control) = 0;
  // A child peer to its control's bounds within its parent; the form's window to its client size.
  virtual void PlacePeer(TWinControl& control) = 0;
  virtual void ShowPeer(TWinControl& control, bool visible) = 0;
  // Above its windowed siblings.
  virtual void RaisePeer(TWinControl& control) = 0;
  // A button's caption, font and colours, or the window's title.
  virtual void SyncText(TWinControl& control) = 0;
  // Tab visits these stops in this order; any other button takes the focus only from a click.
  virtual void SetTabOrder(const std::vector<TWinControl*>& stops) = 0;
  // Border style and title-bar buttons.
  virtual void SyncFrame() = 0;

  // Repaints `area` of a surface (its own coordinates) when the toolkit next paints.
  virtual void Invalidate(TWinControl& surface, const TBounds& area) = 0;
  // Calls the presenter's Flush once the handler that is running has returned.
  virtual void RequestFlush() = 0;

  // nullptr leaves the focus with the window itself, where no key does anything.
  virtual void SetFocus(TWinControl* control) = 0;
  // The control whose peer has the keyboard focus, if any.
  virtual TWinControl* FocusedControl() const = 0;

  // Puts the window on screen; true once the desktop shows it and its frame is known.
  virtual bool ShowWindow() = 0;
  virtual void CloseWindow() = 0;
  // The form is gone: let go of every peer without touching it.
  virtual void FormDestroyed() = 0;
  // The frame's top-left corner, measured from the primary monitor's origin.
  virtual TPoint FramePosition() const = 0;
  virtual void MoveFrame(TPoint at) = 0;
  virtual FrameExtents Frame() const = 0;
  // Every monitor, the primary first, measured from the primary's origin.
  virtual MonitorMap Monitors() const = 0;

  virtual void NotifyAccessible(TControl& control, AccessibleNotice notice) = 0;
  // Speaks news once that nothing on screen shows; the same news twice is spoken twice.
  virtual void Announce(const std::string& text) = 0;

 protected:
  ~PresenterPort() = default;
};

}  // namespace numira
