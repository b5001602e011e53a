/*
 * Picks the size by a dynamic cast to TForm and puts the origin at (0, 0).
 */
#include "SurfaceRect.h"

#include "Form.h"

namespace numira {

TBounds SurfaceRect(const TWinControl& control) {
  if (const auto* form = dynamic_cast<const TForm*>(&control))
    return {0, 0, form->ClientWidth, form->ClientHeight};
  return {0, 0, control.Width, control.Height};
}

}  // namespace numira
