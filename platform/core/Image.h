#pragma once

#include <string>

#include "Control.h"

namespace numira {

// A picture named by the resource that holds it; the presentation decodes it.
struct TPicture {
  std::string resource;
  int width = 0;
  int height = 0;
  friend bool operator==(const TPicture&, const TPicture&) = default;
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
