// Which entities of a drawing a pick on screen takes: those a rubber band
// holds wholly (dragged to the right) or touches (dragged to the left), or
// the one nearest a click. Entities on frozen or switched-off layers, which
// the screen does not show, are never taken.
#pragma once

#include "cadmodel.h"

#include <memory>
#include <vector>

namespace pellidor {

// The entities within the box (drawing units), in drawing order; crossing:
// those that only touch it as well.
std::vector<std::shared_ptr<AcadEntity>> entitiesInBox(const AcadDocument& document,
                                                       const Extents& box, bool crossing);

// The entity nearest the point, when one lies within the reach (drawing
// units); the last drawn of equally near ones.
std::shared_ptr<AcadEntity> entityAt(const AcadDocument& document, const Point3& point,
                                     double reach);

} // namespace pellidor
