#pragma once

#include <emscripten/val.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ActivationRule.h"
#include "ControlObserver.h"
#include "Form.h"
#include "Geometry.h"
#include "RepaintTracker.h"
#include "SurfaceMouse.h"
#include "SurfacePainter.h"
#include "SurfaceRect.h"

namespace numira::web {

class CanvasText;

// Puts one form in the page and keeps it in step with the component model. The form and its
// panels are elements with a canvas each, buttons are <button>s, and graphic controls are painted
// on their parent's canvas; a change repaints only the area it touches.
class FormPresenter final : public ControlObserver {
 public:
  FormPresenter(TForm& form, emscripten::val host, const CanvasText& text);
  ~FormPresenter() override;
  FormPresenter(const FormPresenter&) = delete;
  FormPresenter& operator=(const FormPresenter&) = delete;

  // Builds the elements, gives the first tab stop the focus, shows the form and activates it.
  void Show();

  // A mouse or click event that reached the form's element.
  void HandleEvent(emscripten::val event);
  // Repaints what changed since the last time.
  void Flush();
  // The page's density changed (zoom, another monitor): new backing stores, painted afresh.
  void Rescale();

  void ControlChanged(TControl& control, Change what) override;
  void ControlInserted(TControl& control) override;
  void ControlRemoved(TControl& control) override;
  void CloseRequested() override;
  void FormDestroyed() override;
  void Announce(const std::string& text) override;

 private:
  struct Peer {
    TWinControl* control = nullptr;
    emscripten::val element = emscripten::val::undefined();
    emscripten::val canvas = emscripten::val::undefined();  // undefined for a button
    std::unique_ptr<SurfaceMouse> mouse;                    // nullptr for a button
  };

  Peer* PeerFor(const TControl* control);
  void CreatePeers(TControl& control);
  void DropPeers(const TControl* control);
  void PlaceElement(Peer& peer);
  void SizeCanvas(Peer& peer);
  void SyncButton(Peer& peer);
  void ApplyTabOrder();
  void FocusFirstTabStop();
  TControl* FocusedControl() const;
  void KeepFocusOffHidden(const TControl& leaving);
  void MarkGraphicDirty(TControl& graphic);
  void MarkSurfaceDirty(TWinControl& surface);
  void RepaintArea(TWinControl& surface, const TBounds& area);
  void QueueFlush();

  TForm& form_;
  bool formGone_ = false;
  emscripten::val host_;
  emscripten::val root_ = emscripten::val::undefined();
  // Read out by screen readers, never seen.
  emscripten::val announcer_ = emscripten::val::undefined();
  SurfacePainter painter_;
  double density_ = 1;
  std::unordered_map<const TControl*, Peer> peers_;
  std::unordered_map<int, TWinControl*> byId_;
  int nextId_ = 0;
  RepaintTracker tracker_;
  std::unordered_set<TWinControl*> dirtySurfaces_;
  bool flushQueued_ = false;
  ActivationRule activation_;
  FormMouse formMouse_;
};

}  // namespace numira::web
