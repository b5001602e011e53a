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

}  // namespace numira
