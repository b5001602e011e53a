#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Color.h"
#include "Font.h"
#include "Geometry.h"
#include "Label.h"

namespace numira {

// What a presentation draws to show a surface, in the surface's own 96-dpi logical pixels. Each
// operation draws only inside its clip, and later operations cover earlier ones.
struct FillRectOp {
  TBounds rect;
  Rgb color;
  friend bool operator==(const FillRectOp&, const FillRectOp&) = default;
};

// Lines of text as the core broke them (BreakText), each drawn whole: the label's size came from
// the same lines. LineBoxes says where each goes.
struct TextOp {
  TBounds rect;
  std::vector<std::string> lines;
  int lineHeight = 0;
  FontSpec font;
  Rgb color;
  TAlignment alignment = taLeftJustify;
  TTextLayout layout = tlTop;
  friend bool operator==(const TextOp&, const TextOp&) = default;
};

// A prepared picture (see Pictures.h), scaled smoothly to fill the rectangle; its see-through
// pixels leave what lies beneath.
struct ImageOp {
  TBounds rect;
  std::string picture;
  friend bool operator==(const ImageOp&, const ImageOp&) = default;
};

struct DrawOp {
  TBounds clip;
  std::variant<FillRectOp, TextOp, ImageOp> what;
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

using DrawOps = std::vector<DrawOp>;

// Whether `op` paints nothing outside `within`, so that a painter may leave out clipping it there:
// most of a board's operations are fills inside their clip, and each clip costs a painter a save, a
// clip and a restore. A text's glyphs may reach beyond its box. A picture keeps to its rectangle
// only where the toolkit scales it without blending its edges into what lies around
// (`picturesKeepInside`).
bool PaintsOnlyWithin(const DrawOp& op, const TBounds& within, bool picturesKeepInside);

}  // namespace numira
