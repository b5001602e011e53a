#pragma once

#include <QPainter>
#include <QRegion>

#include <vector>

#include "Control.h"
#include "DrawingOps.h"

namespace numira::qt {

inline QRect ToQRect(const TBounds& b) { return {b.left, b.top, b.width, b.height}; }
QRegion ToQRegion(const std::vector<TBounds>& area);

// Carries out drawing operations in the painter's coordinates, one logical pixel per unit.
void ExecuteDrawing(QPainter& painter, const DrawOps& ops);

// Paints a windowed control's own surface as the core composes it, within the painter's clip.
void PaintSurface(QPainter& painter, const TWinControl& control);
// The same over what its parent has just painted beneath it in the same painter.
void PaintSurfaceOverParent(QPainter& painter, const TWinControl& control);

}  // namespace numira::qt
