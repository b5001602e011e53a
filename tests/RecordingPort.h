/*
 * Stands in for a toolkit behind PresenterPort without opening a window: some calls append to
 * public lists or set public fields, and the others do nothing. Queries answer from those same
 * fields, so the focus and the frame position read back what was last set, by the presenter or by
 * the test itself. The event lists only grow, so a test interested in later events has to clear
 * them first.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Form.h"
#include "PresenterPort.h"

namespace numira::testing {

// A port that records what the presenter asks of a toolkit, and answers as a desktop would.
class RecordingPort final : public PresenterPort {
 public:
  // Names are kept rather than pointers, so the entries stay readable after their controls are
  // gone.
  std::vector<std::string> peers;      // created, in order, by name
  std::vector<std::string> destroyed;  // in order
  // These pointers serve to compare identity; the port does not own the controls or keep them
  // alive.
  std::vector<std::pair<const TWinControl*, TBounds>> invalidated;
  std::vector<std::pair<const TControl*, AccessibleNotice>> notices;
  std::vector<std::string> spoken;
  std::vector<TWinControl*> tabStops;  // as last told
  TWinControl* focused = nullptr;
  // Raised by RequestFlush and not lowered here: no flush runs by itself, and a test resets the
  // flag before watching for another request.
  bool flushRequested = false;
  TPoint frame{};
  FrameExtents extents{};
  std::vector<Monitor> monitors;  // none: one 1280 x 800 monitor
  bool closed = false;

  void CreatePeer(TWinControl& control, TWinControl* /*parent*/) override { peers.push_back(control.Name); }
  void DestroyPeer(TWinControl& control) override {
    destroyed.push_back(control.Name);
    // Without this, FocusedControl would go on returning a control whose peer no longer exists.
    if (focused == &control) focused = nullptr;
  }
  void PlacePeer(TWinControl& /*control*/) override {}
  void ShowPeer(TWinControl& /*control*/, bool /*visible*/) override {}
  void RaisePeer(TWinControl& /*control*/) override {}
  void SyncText(TWinControl& /*control*/) override {}
  void SetTabOrder(const std::vector<TWinControl*>& stops) override { tabStops = stops; }
  void SyncFrame() override {}
  void Invalidate(TWinControl& surface, const TBounds& area) override {
    invalidated.emplace_back(&surface, area);
  }
  void RequestFlush() override { flushRequested = true; }
  void SetFocus(TWinControl* control) override { focused = control; }
  TWinControl* FocusedControl() const override { return focused; }
  bool ShowWindow() override { return true; }
  void CloseWindow() override { closed = true; }
  void FormDestroyed() override {}
  TPoint FramePosition() const override { return frame; }
  void MoveFrame(TPoint at) override { frame = at; }
  FrameExtents Frame() const override { return extents; }
  // The map is built anew at each call, so a change a test makes to the list shows in the next
  // answer.
  MonitorMap Monitors() const override { return MonitorMap(monitors); }
  void NotifyAccessible(TControl& control, AccessibleNotice notice) override {
    notices.emplace_back(&control, notice);
  }
  void Announce(const std::string& text) override { spoken.push_back(text); }
};

}  // namespace numira::testing
