// Painting a drawing: lines, texts with their style's width and slant, and
// dimensions from the shared dimension geometry, y upwards, on any painter
// (the drawing window's views and the PNG images).
#pragma once

#include "cadmodel.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace pellidor {

// Drawing units to pixels: the drawing point at the middle of the view and
// the pixels per drawing unit; y grows upwards in the drawing.
struct ViewTransform {
    QPointF center;
    double scale = 1.0;
    QSizeF size;

    QPointF toScreen(const Point3& p) const;
    QPointF toDrawing(const QPointF& screen) const;
};

// The transform that shows the extents whole, with a margin on every side.
ViewTransform fitTransform(const Extents& extents, const QSizeF& size, double margin = 0.05);

void paintDrawing(QPainter& painter, const AcadDocument& document, const ViewTransform& view);

// The drawing zoomed to its extents (or to an area of it) on a white image
// of that size.
QImage renderDrawing(const AcadDocument& document, const QSize& size);
QImage renderDrawing(const AcadDocument& document, const QSize& size, const Extents& area);

} // namespace pellidor
