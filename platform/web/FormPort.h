#pragma once

#include <emscripten/val.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AccessibleLayer.h"
#include "Form.h"
#include "FormPresenter.h"
#include "PresenterPort.h"
#include "SurfacePainter.h"

namespace numira::web {

class CanvasText;

// The presenter's calls carried out in the page: the form and its panels are elements with a
// canvas each, buttons are <button>s, and graphic controls are painted on their parent's canvas.
class FormPort final : public PresenterPort {
 public:
  FormPort(TForm& form, emscripten::val host, const CanvasText& text);
  ~FormPort();
  FormPort(const FormPort&) = delete;
  FormPort& operator=(const FormPort&) = delete;

  void Show() { presenter_.Show(); }
  // A mouse, click, focus or key event that reached the form's element, or a key pressed while
  // nothing in the page has the focus.
  void HandleEvent(emscripten::val event);
  void Flush();
  // The page's density changed (zoom, another monitor): new backing stores, painted afresh.
  void Rescale();

  void CreatePeer(TWinControl& control, TWinControl* parent) override;
  void DestroyPeer(TWinControl& control) override;
  void PlacePeer(TWinControl& control) override;
  void ShowPeer(TWinControl& control, bool visible) override;
  void RaisePeer(TWinControl& control) override;
  void SyncText(TWinControl& control) override;
  void SetTabOrder(const std::vector<TWinControl*>& stops) override;
  void SyncFrame() override {}
  void Invalidate(TWinControl& surface, const TBounds& area) override;
  void RequestFlush() override;
  void SetFocus(TWinControl* control) override;
  TWinControl* FocusedControl() const override;
  bool ShowWindow() override;
  void CloseWindow() override;
  void FormDestroyed() override;
  // The page centres the form; it has no frame and no place of its own on a desktop.
  TPoint FramePosition() const override { return frame_; }
  void MoveFrame(TPoint at) override { frame_ = at; }
  FrameExtents Frame() const override { return {}; }
  MonitorMap Monitors() const override { return MonitorMap({}); }
  void NotifyAccessible(TControl& control, AccessibleNotice notice) override;
  void Announce(const std::string& text) override;

 private:
  struct Peer {
    int id = 0;
    emscripten::val element = emscripten::val::undefined();
    emscripten::val canvas = emscripten::val::undefined();  // undefined for a button
  };

  Peer* PeerFor(const TControl* control);
  TWinControl* ControlOf(const emscripten::val& element) const;
  // The control a key or focus event's target stands for: the form itself for the form's element
  // or for the page when nothing has the focus; nullptr for anything else in the page.
  TWinControl* KeyTarget(const emscripten::val& target) const;
  void HandleKey(emscripten::val& event);
  void SizeCanvas(const TWinControl& control, Peer& peer);

  TForm& form_;
  emscripten::val host_;
  emscripten::val root_ = emscripten::val::undefined();
  // Read out by screen readers, never seen.
  emscripten::val announcer_ = emscripten::val::undefined();
  std::unique_ptr<AccessibleLayer> accessible_;
  // The page's focus events while the port itself moves the focus tell the presenter nothing new.
  bool movingFocus_ = false;
  SurfacePainter painter_;
  double density_ = 1;
  std::unordered_map<const TControl*, Peer> peers_;
  std::unordered_map<int, TWinControl*> byId_;
  int nextId_ = 0;
  TPoint frame_{};
  // Last, so that it is built with the port whole and goes first.
  FormPresenter presenter_;
};

}  // namespace numira::web
