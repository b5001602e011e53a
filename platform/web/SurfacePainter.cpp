#include "SurfacePainter.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CanvasText.h"
#include "Pictures.h"
#include "SurfaceComposer.h"
#include "WebFaces.h"

namespace {

// What the recorded numbers mean; the page's side below reads them in the same order.
enum Code : int {
  kSave,
  kRestore,
  kClip,       // x, y, width, height
  kFillStyle,  // text
  kFont,       // text
  kFillRect,   // x, y, width, height
  kFillText,   // text, x, y
  kImage,      // picture, x, y, width, height
  kTransform,  // scale, x, y
  kLayer,      // layer
};

}  // namespace

// The page's side is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, numira_add_layer, (int layer, emscripten::EM_VAL canvas), {
  var layers = Module["numiraLayers"] || (Module["numiraLayers"] = {});
  layers[layer] = Emval.toValue(canvas).getContext("2d");
});

EM_JS(void, numira_forget_layer, (int layer), {
  var layers = Module["numiraLayers"];
  if (layers) delete layers[layer];
});

EM_JS(void, numira_add_picture, (int picture, emscripten::EM_VAL canvas), {
  var pictures = Module["numiraPictures"] || (Module["numiraPictures"] = []);
  pictures[picture] = Emval.toValue(canvas);
});

// A text is its place and length in the frame's UTF-8 store.
EM_JS(void, numira_replay, (const double* ops, int count, const char* texts, int textLength), {
  var o = HEAPF64.subarray(ops >> 3, (ops >> 3) + count);
  var bytes = HEAPU8.subarray(texts, texts + textLength);
  var decoder = new TextDecoder();
  var decoded = {};
  var text = function(at, length) {
    var s = decoded[at];
    if (s === undefined) s = decoded[at] = decoder.decode(bytes.subarray(at, at + length));
    return s;
  };
  var layers = Module["numiraLayers"] || {};
  var pictures = Module["numiraPictures"] || [];
  var c = null;
  for (var i = 0; i < count;) {
    switch (o[i++]) {
      case 0:
        c.save();
        break;
      case 1:
        c.restore();
        break;
      case 2:
        c.beginPath();
        c.rect(o[i], o[i + 1], o[i + 2], o[i + 3]);
        c.clip();
        i += 4;
        break;
      case 3:
        c.fillStyle = text(o[i], o[i + 1]);
        i += 2;
        break;
      case 4:
        c.font = text(o[i], o[i + 1]);
        i += 2;
        break;
      case 5:
        c.fillRect(o[i], o[i + 1], o[i + 2], o[i + 3]);
        i += 4;
        break;
      case 6:
        c.fillText(text(o[i], o[i + 1]), o[i + 2], o[i + 3]);
        i += 4;
        break;
      case 7:
        c.imageSmoothingQuality = "high";
        c.drawImage(pictures[o[i]], o[i + 1], o[i + 2], o[i + 3], o[i + 4]);
        i += 5;
        break;
      case 8:
        c.setTransform(o[i], 0, 0, o[i], o[i + 1], o[i + 2]);
        i += 3;
        break;
      case 9:
        c = layers[o[i]];
        i += 1;
        break;
    }
  }
});

// clang-format on

namespace numira::web {

using emscripten::val;

void SurfacePainter::AddLayer(int layer, const val& canvas) { numira_add_layer(layer, canvas.as_handle()); }

void SurfacePainter::ForgetLayer(int layer) { numira_forget_layer(layer); }

std::pair<double, double> SurfacePainter::Text(const std::string& text) {
  if (const auto it = textPlaces_.find(text); it != textPlaces_.end()) return it->second;
  const std::pair<double, double> place{static_cast<double>(texts_.size()), static_cast<double>(text.size())};
  texts_ += text;
  textPlaces_.emplace(text, place);
  return place;
}

void SurfacePainter::Save() {
  Op({kSave});
  saved_.push_back(state_);
}

void SurfacePainter::Restore() {
  Op({kRestore});
  state_ = saved_.back();
  saved_.pop_back();
}

void SurfacePainter::ClipTo(const TBounds& r) {
  Op({kClip, static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width),
      static_cast<double>(r.height)});
}

void SurfacePainter::Set(int code, std::string& current, const std::string& value) {
  if (value == current) return;
  const auto [at, length] = Text(value);
  Op({static_cast<double>(code), at, length});
  current = value;
}

void SurfacePainter::Target(int layer) {
  Op({kLayer, static_cast<double>(layer)});
  // Another canvas: its colour and font are its own.
  state_ = {};
}

void SurfacePainter::Paint(const DrawOps& ops, const DevicePlace& place, const TBounds& pixels) {
  Save();
  // Whole device pixels, which a clip in logical pixels would blend at its edge.
  Op({kTransform, 1, 0, 0});
  ClipTo(pixels);
  Op({kTransform, place.density, static_cast<double>(place.x), static_cast<double>(place.y)});
  // Where logical pixels are whole device pixels a clip has hard edges; elsewhere its edge pixels
  // are soft, and what is drawn must keep a pixel away from them to be the same without the clip.
  const bool whole = place.density == std::floor(place.density);
  // The colour and the font are set outside the save that keeps each operation's clip, which
  // undoes nothing of them.
  for (const DrawOp& op : ops) {
    const auto* fill = std::get_if<FillRectOp>(&op.what);
    const auto* text = std::get_if<TextOp>(&op.what);
    const auto* image = std::get_if<ImageOp>(&op.what);
    if (fill != nullptr) Set(kFillStyle, state_.fill, CssColor(fill->color));
    if (text != nullptr) {
      Set(kFont, state_.font, CssFont(text->font));
      Set(kFillStyle, state_.fill, CssColor(text->color));
    }
    // Each clip is five calls to the canvas. Between device pixels the canvas blends an edge
    // into the pixel beyond it.
    const TBounds inside =
        whole ? op.clip : TBounds{op.clip.left + 1, op.clip.top + 1, op.clip.width - 2, op.clip.height - 2};
    const bool clipped = !PaintsOnlyWithin(op, inside, true);
    if (clipped) {
      Save();
      ClipTo(op.clip);
    }
    if (fill != nullptr) {
      Op({kFillRect, static_cast<double>(fill->rect.left), static_cast<double>(fill->rect.top),
          static_cast<double>(fill->rect.width), static_cast<double>(fill->rect.height)});
    } else if (text != nullptr) {
      Draw(*text);
    } else if (image != nullptr) {
      Draw(*image);
    }
    if (clipped) Restore();
  }
  Restore();
}

void SurfacePainter::Draw(const TextOp& op) {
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
    const auto [at, length] = Text(lines[i]);
    Op({kFillText, at, length, x, static_cast<double>(baseline)});
    // Canvases draw no underline of their own.
    if (op.font.style.Has(FontStyle::Underline)) {
      Op({kFillRect, x, static_cast<double>(baseline + std::max(1, px / 10)), std::ceil(width),
          static_cast<double>(std::max(1, px / 20))});
    }
  }
}

void SurfacePainter::Draw(const ImageOp& op) {
  const int picture = Picture(op.picture);
  if (picture < 0) return;
  Op({kImage, static_cast<double>(picture), static_cast<double>(op.rect.left),
      static_cast<double>(op.rect.top), static_cast<double>(op.rect.width),
      static_cast<double>(op.rect.height)});
}

void SurfacePainter::Replay() {
  if (!ops_.empty()) {
    numira_replay(ops_.data(), static_cast<int>(ops_.size()), texts_.data(), static_cast<int>(texts_.size()));
  }
  ops_.clear();
  texts_.clear();
  textPlaces_.clear();
  saved_.clear();
  state_ = {};
}

int SurfacePainter::Picture(const std::string& name) {
  if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  const PreparedPicture* prepared = FindPicture(name);
  if (prepared == nullptr || prepared->width <= 0 || prepared->height <= 0) {
    pictures_.emplace(name, -1);
    return -1;
  }
  const std::size_t bytes =
      static_cast<std::size_t>(prepared->width) * static_cast<std::size_t>(prepared->height) * 4;
  // Every byte is written below: the buffer is not cleared first. This runs before the first frame,
  // before the module's code is optimised, where each of a third of a million small steps counts.
  const std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[bytes]);
  std::uint8_t* out = rgba.get();
  const unsigned char* const premultiplied = prepared->pixels;
  for (const unsigned char* p = premultiplied; p != premultiplied + bytes; p += 4, out += 4) {
    // Blue, green, red, alpha, premultiplied. Most pixels are opaque, where premultiplied is
    // straight, or clear.
    const unsigned alpha = p[3];
    if (alpha == 255) {
      out[0] = p[2];
      out[1] = p[1];
      out[2] = p[0];
    } else if (alpha == 0) {
      out[0] = out[1] = out[2] = 0;
    } else {
      const auto straight = [alpha](unsigned v) {
        return static_cast<std::uint8_t>(std::min(255u, (v * 255 + alpha / 2) / alpha));
      };
      out[0] = straight(p[2]);
      out[1] = straight(p[1]);
      out[2] = straight(p[0]);
    }
    out[3] = static_cast<std::uint8_t>(alpha);
  }
  // Canvases take straight, not premultiplied, RGBA.
  val canvas = val::global("document").call<val>("createElement", val("canvas"));
  canvas.set("width", prepared->width);
  canvas.set("height", prepared->height);
  val context = canvas.call<val>("getContext", val("2d"));
  val pixels = context.call<val>("createImageData", prepared->width, prepared->height);
  pixels["data"].call<void>("set", val(emscripten::typed_memory_view(bytes, rgba.get())));
  context.call<void>("putImageData", pixels, 0, 0);
  const int number = static_cast<int>(pictures_.size());
  numira_add_picture(number, canvas.as_handle());
  pictures_.emplace(name, number);
  return number;
}

}  // namespace numira::web
