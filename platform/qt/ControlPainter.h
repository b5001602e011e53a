#pragma once

#include <QPainter>
#include <QRegion>

#include "Control.h"

namespace numira::qt {

inline QRect ToQRect(const TBounds& b) { return {b.left, b.top, b.width, b.height}; }

// Paints a windowed control's own surface in its coordinates: its background (or, with
// ParentBackground, its parent's surface beneath it), its bevel and caption, and the graphic
// controls it parents in stacking order. Windowed children are not part of a surface.
void PaintSurface(QPainter& painter, const TWinControl& control);

// What a graphic control covers at the given bounds: a hollow shape only its pen ring.
QRegion CoveredRegion(const TControl& graphic, const TBounds& bounds);

}  // namespace numira::qt
