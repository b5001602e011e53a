#pragma once

#include <emscripten/val.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DrawingOps.h"
#include "Geometry.h"

namespace numira::web {

class CanvasText;

// Where a surface lands on a layer's canvas: its top-left corner in whole device pixels, its
// size in device pixels, and the density that scales its logical pixels.
struct DevicePlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double density = 1;
};

// Records a frame's drawing on the page's 2D canvases as plain numbers and texts in the module's
// memory, and hands the whole frame to the page in one call: every call from the module to the
// page costs more than the drawing it asks for.
class SurfacePainter {
 public:
  explicit SurfacePainter(const CanvasText& text) : text_(text) {}

  // A canvas the frame can draw on, known to the page by `layer` until it is forgotten.
  static void AddLayer(int layer, const emscripten::val& canvas);
  static void ForgetLayer(int layer);

  // What follows is drawn on this layer's canvas.
  void Target(int layer);
  // Draws what the core composed for a surface, in its own logical pixels, placed on the target
  // canvas at `place`; no pixels but `pixels` (the canvas's device pixels) are touched.
  void Paint(const DrawOps& ops, const DevicePlace& place, const TBounds& pixels);
  // Hands what was recorded to the page, which draws it, and starts the next frame afresh.
  void Replay();
  bool Empty() const { return ops_.empty(); }

 private:
  void Op(std::initializer_list<double> numbers) { ops_.insert(ops_.end(), numbers); }
  // A text's place in the frame's text store, each text stored once per frame.
  std::pair<double, double> Text(const std::string& text);
  void Save();
  void Restore();
  void ClipTo(const TBounds& r);
  // Sets the colour or the font only when the canvas does not have it already.
  void Set(int code, std::string& current, const std::string& value);
  void Draw(const TextOp& op);
  void Draw(const ImageOp& op);
  // A prepared picture's number in the page, the picture made there once as a canvas.
  int Picture(const std::string& name);

  const CanvasText& text_;
  std::vector<double> ops_;
  std::string texts_;
  std::unordered_map<std::string, std::pair<double, double>> textPlaces_;
  // The canvas's colour and font, as its save and restore keep them; empty while not known.
  struct State {
    std::string fill;
    std::string font;
  };
  State state_;
  std::vector<State> saved_;
  std::unordered_map<std::string, int> pictures_;
};

}  // namespace numira::web
