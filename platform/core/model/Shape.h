#pragma once

#include "Control.h"

namespace numira {

enum TBrushStyle { bsSolid, bsClear };

class TPen {
 public:
  explicit TPen(PropertyHost& host) : Color(host, Change::Look, clBlack), Width(host, Change::Look, 1) {}
  Property<TColor> Color;
  Property<int> Width;
};

class TBrush {
 public:
  explicit TBrush(PropertyHost& host)
      : Color(host, Change::Look, clWhite), Style(host, Change::Look, bsSolid) {}
  Property<TColor> Color;
  Property<TBrushStyle> Style;
};

// A rectangle drawn by its parent. The pen lies inside the bounds: a pen of width w fills the
// outer w-pixel ring, and a shape one pixel high is a one-pixel line.
class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner) : TGraphicControl(owner), Pen(*this), Brush(*this) {
    Width.Store(65);
    Height.Store(65);
  }
  TPen Pen;
  TBrush Brush;
};

}  // namespace numira
