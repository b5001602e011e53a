#include "SurfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CanvasText.h"
#include "Pictures.h"
#include "SurfaceComposer.h"
#include "WebFaces.h"

namespace numira::web {

using emscripten::val;

namespace {

void ClipTo(val& context, const TBounds& r) {
  context.call<void>("beginPath");
  context.call<void>("rect", r.left, r.top, r.width, r.height);
  context.call<void>("clip");
}

}  // namespace

void SurfacePainter::Paint(val context, const TWinControl& control, const TBounds& area) const {
  context.call<void>("save");
  ClipTo(context, area);
  // Each call crosses from the module to the page, so the colour and the font are set only when
  // they change, outside the save that keeps each operation's clip, which undoes nothing of them.
  std::string fillStyle;
  std::string font;
  const auto set = [&context](const char* what, std::string& current, std::string value) {
    if (value == current) return;
    context.set(what, value);
    current = std::move(value);
  };
  for (const DrawOp& op : ComposeSurface(control, area)) {
    const auto* fill = std::get_if<FillRectOp>(&op.what);
    const auto* text = std::get_if<TextOp>(&op.what);
    if (fill != nullptr) set("fillStyle", fillStyle, CssColor(fill->color));
    if (text != nullptr) {
      set("font", font, CssFont(text->font));
      set("fillStyle", fillStyle, CssColor(text->color));
    }
    context.call<void>("save");
    ClipTo(context, op.clip);
    if (fill != nullptr) {
      context.call<void>("fillRect", fill->rect.left, fill->rect.top, fill->rect.width, fill->rect.height);
    } else if (text != nullptr) {
      Text(context, *text);
    } else if (const auto* image = std::get_if<ImageOp>(&op.what)) {
      Image(context, *image);
    }
    context.call<void>("restore");
  }
  context.call<void>("restore");
}

void SurfacePainter::Text(val& context, const TextOp& op) const {
  const std::vector<std::string>& lines = op.lines;
  const std::vector<TBounds> boxes = LineBoxes(op);
  const CanvasText::LineMetrics m = text_.Metrics(op.font);
  const int px = op.font.pixelHeight;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double width = text_.Width(op.font, lines[i]);
    const double offset = op.alignment == taRightJustify ? op.rect.width - width
                          : op.alignment == taCenter     ? (op.rect.width - width) / 2
                                                         : 0;
    const double x = std::round(op.rect.left + offset);
    const int baseline = boxes[i].top + m.ascent;
    context.call<void>("fillText", lines[i], x, baseline);
    // Canvases draw no underline of their own.
    if (op.font.style.Has(FontStyle::Underline)) {
      context.call<void>("fillRect", x, baseline + std::max(1, px / 10), std::ceil(width),
                         std::max(1, px / 20));
    }
  }
}

void SurfacePainter::Image(val& context, const ImageOp& op) const {
  const val picture = PictureCanvas(op.picture);
  if (picture.isUndefined()) return;
  context.set("imageSmoothingQuality", "high");
  context.call<void>("drawImage", picture, op.rect.left, op.rect.top, op.rect.width, op.rect.height);
}

val SurfacePainter::PictureCanvas(const std::string& name) const {
  if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  const PreparedPicture* prepared = FindPicture(name);
  if (prepared == nullptr || prepared->width <= 0 || prepared->height <= 0) return val::undefined();
  const auto count = static_cast<std::size_t>(prepared->width) * static_cast<std::size_t>(prepared->height);
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = prepared->pixels + i * 4;  // blue, green, red, alpha; premultiplied
    const unsigned alpha = p[3];
    const auto straight = [alpha](unsigned v) {
      return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, (v * 255 + alpha / 2) / alpha));
    };
    rgba[i * 4] = straight(p[2]);
    rgba[i * 4 + 1] = straight(p[1]);
    rgba[i * 4 + 2] = straight(p[0]);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
  }
  val canvas = val::global("document").call<val>("createElement", val("canvas"));
  canvas.set("width", prepared->width);
  canvas.set("height", prepared->height);
  val context = canvas.call<val>("getContext", val("2d"));
  val pixels = context.call<val>("createImageData", prepared->width, prepared->height);
  pixels["data"].call<void>("set", val(emscripten::typed_memory_view(rgba.size(), rgba.data())));
  context.call<void>("putImageData", pixels, 0, 0);
  pictures_.emplace(name, canvas);
  return canvas;
}

}  // namespace numira::web
