#pragma once

#include <string>
#include <string_view>

#include "Control.h"

namespace numira {

// A picture the build prepared (Pictures.h), by name, with its size in pixels.
struct TPicture {
  std::string name;
  int width = 0;
  int height = 0;
  friend bool operator==(const TPicture&, const TPicture&) = default;

  // The prepared picture of that name, its size read from the picture; empty if there is none.
  static TPicture Named(std::string_view name);
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner)
      : TGraphicControl(owner),
        Picture(*this, Change::Look),
        Stretch(*this, Change::Look, false),
        Proportional(*this, Change::Look, false),
        Transparent(*this, Change::Look, false) {
    Width.Store(105);
    Height.Store(105);
  }
  Property<TPicture> Picture;
  Property<bool> Stretch;
  Property<bool> Proportional;
  // The bitmap's bottom-left pixel colour is see-through.
  Property<bool> Transparent;

  // Where the picture lands inside the control, after stretching and keeping its aspect.
  TBounds PictureRect() const;
};

}  // namespace numira
