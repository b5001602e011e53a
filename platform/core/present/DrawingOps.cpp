/*
 * Tests an operation's rectangle, not its clip, against the given bounds; text falls through to
 * false and stays clipped.
 */
#include "DrawingOps.h"

namespace numira {

bool PaintsOnlyWithin(const DrawOp& op, const TBounds& within, bool picturesKeepInside) {
  if (const auto* fill = std::get_if<FillRectOp>(&op.what)) return within.Contains(fill->rect);
  if (const auto* image = std::get_if<ImageOp>(&op.what))
    return picturesKeepInside && within.Contains(image->rect);
  return false;
}

}  // namespace numira
