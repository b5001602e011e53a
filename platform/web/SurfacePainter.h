#pragma once

#include <emscripten/val.h>

#include <string>
#include <unordered_map>

#include "Control.h"
#include "DrawingOps.h"
#include "Geometry.h"

namespace numira::web {

class CanvasText;

// Carries out on a 2D canvas what the core composes for a windowed control's surface, in the
// control's own logical pixels; the canvas's transform takes care of the density.
class SurfacePainter {
 public:
  explicit SurfacePainter(const CanvasText& text) : text_(text) {}

  // Repaints what lies within `area`, leaving the rest of the canvas as it was.
  void Paint(emscripten::val context, const TWinControl& control, const TBounds& area) const;

 private:
  // Draws in the font and colour Paint has set.
  void Text(emscripten::val& context, const TextOp& op) const;
  void Image(emscripten::val& context, const ImageOp& op) const;
  // A prepared picture as a canvas, made once: canvases take straight, not premultiplied, RGBA.
  emscripten::val PictureCanvas(const std::string& name) const;

  const CanvasText& text_;
  mutable std::unordered_map<std::string, emscripten::val> pictures_;
};

}  // namespace numira::web
