#pragma once

#include <emscripten/val.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AccessibleLayer.h"
#include "ElementBatch.h"
#include "Form.h"
#include "FormPresenter.h"
#include "PresenterPort.h"
#include "SurfacePainter.h"

namespace numira::web {

class CanvasText;

// The presenter's calls carried out in the page: the form is an element, buttons are <button>s. One
// canvas, the form's, shows every surface, each painted at its place over its parent, and the mouse
// finds a surface by its place on it; only a surface that must cover a button beneath it has a
// canvas of its own, over that button, and only such a surface or one holding a button an element.
class FormPort final : public PresenterPort {
 public:
  FormPort(TForm& form, emscripten::val host, const CanvasText& text);
  ~FormPort();
  FormPort(const FormPort&) = delete;
  FormPort& operator=(const FormPort&) = delete;

  // The form on screen, and its texts to screen readers; what changes later comes as a notice.
  void Show() {
    presenter_.Show();
    if (accessible_) accessible_->SyncAll();
  }
  // A mouse, click, focus or key event that reached the form's element, or a key pressed while
  // nothing in the page has the focus.
  void HandleEvent(emscripten::val event);
  void Flush();
  // Makes in the page every change to its elements made so far.
  void Commit() { elements_.Commit(); }
  // Draws what changed, once per frame, just before the browser shows it.
  void Paint();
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
    bool button = false;
    // Its element's number in the batch; none for a surface that holds no button or canvas.
    int element = ElementBatch::kNone;
    // The form's, and a surface's that covers a button: the canvas it and what it holds are drawn on.
    emscripten::val canvas = emscripten::val::undefined();
    // The surface's place in the form when last placed, to paint over once it moves or goes.
    TBounds placed{};
    // The canvas's size in device pixels; setting it clears the canvas, so only a change sets it.
    int deviceWidth = -1;
    int deviceHeight = -1;
    // How far the canvas lies from its element, in device pixels, to sit on whole ones.
    double shiftX = 0;
    double shiftY = 0;
  };

  Peer* PeerFor(const TControl* control);
  // A surface's element, made now if it has none yet, with its parent's.
  int ElementOf(TWinControl& control);
  void MakeElement(TWinControl& control, Peer& peer);
  void PlaceElement(const TWinControl& control, const Peer& peer);
  // Where a mouse event lands in the form's client area.
  TPoint PointInForm(const emscripten::val& event) const;
  TWinControl* ControlOf(const emscripten::val& element) const;
  // The control a key or focus event's target stands for: the form itself for the form's element
  // or for the page when nothing has the focus; nullptr for anything else in the page.
  TWinControl* KeyTarget(const emscripten::val& target) const;
  void HandleKey(emscripten::val& event);
  void SizeCanvas(const TWinControl& control, Peer& peer);
  // Where a surface lies in the form's client area.
  TPoint Offset(const TControl& control) const;
  TBounds PlaceInForm(const TWinControl& control) const;
  // Part of the form to draw afresh at the next frame, in the form's coordinates.
  void Damage(const TBounds& area);
  void RequestPaint();
  // Gives a canvas of its own to each surface that must cover a button beneath it, and takes it
  // from those that no longer need it.
  void UpdateLayers();
  void Lift(TWinControl& control, Peer& peer, bool lifted);
  // Draws `control`, then the surfaces on it, on its layer's canvas: what lies within `area` and
  // `visible` (the layer's coordinates), on no canvas pixels but `pixels`.
  void PaintTree(const TWinControl& layer, const TWinControl& control, TPoint at, const TBounds& area,
                 const TBounds& visible, const TBounds& pixels);
  DevicePlace DeviceRect(const TWinControl& layer, const TWinControl& control, TPoint at) const;
  // Where a control's top-left corner lies in the page, in device pixels; a fraction where the page
  // centres the form between whole pixels or the density is not whole.
  double DeviceX(const TControl& control) const;
  double DeviceY(const TControl& control) const;
  // Finds where the form lies in the page now; every canvas follows it onto whole device pixels.
  void UpdateOrigin();

  TForm& form_;
  emscripten::val host_;
  // Before anything that holds elements' numbers, so that it is gone last.
  ElementBatch elements_;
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
  std::vector<TBounds> damage_;
  // The form's top-left corner in the page, in device pixels, as last found; none before the first
  // frame.
  bool originKnown_ = false;
  double originX_ = 0;
  double originY_ = 0;
  bool paintRequested_ = false;
  TPoint frame_{};
  // Last, so that it is built with the port whole and goes first.
  FormPresenter presenter_;
};

}  // namespace numira::web
