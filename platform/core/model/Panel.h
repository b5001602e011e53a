#pragma once

#include "Control.h"

namespace numira {

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A windowed box with a bevel and a centred caption. With ParentBackground it shows its parent's
// surface beneath its own content.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner)
      : TWinControl(owner), BevelOuter(*this, Change::Look, bvRaised), BevelWidth(*this, Change::Look, 1) {
    ParentBackground.Store(true);
    Width.Store(185);
    Height.Store(41);
  }

  Property<TBevelCut> BevelOuter;
  Property<int> BevelWidth;

  // Aligned children keep clear of the bevel.
  TBounds ClientRect() const override {
    const int inset = BevelOuter != bvNone ? BevelWidth.Value() : 0;
    return {inset, inset, Width - 2 * inset, Height - 2 * inset};
  }
};

}  // namespace numira
