// Picking entities by a rubber band or a click.
#include "picking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellidor {

namespace {

// An entity whose layer is not in the layer table counts as shown; otherwise its layer must be
// neither frozen nor switched off.
bool shown(const AcadDocument& document, const AcadEntity& entity)
{
    const auto layer = document.Layers().find(entity.Layer());
    return !layer || (!layer->Freeze() && layer->LayerOn());
}

// The bounds are closed: an entity whose extents reach exactly to the box edge, such as x 0..10 in
// a box x 0..10, still counts as inside.
bool inside(const Extents& inner, const Extents& outer)
{
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x &&
           inner.min.y >= outer.min.y && inner.max.y <= outer.max.y;
}

// Boxes that share only an edge or a corner count as overlapping.
bool overlaps(const Extents& a, const Extents& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Whether a segment passes through the box (Liang-Barsky clipping).
bool segmentTouches(const Point3& from, const Point3& to, const Extents& box)
{
    // The segment is from + t·(to − from); enter and leave narrow t from [0, 1], and each edge
    // keeps p·t ≤ q. For example, from (−5, 5) to (5, 5) against the box 0..10: i=0 gives t=0.5 as
    // enter, i=1 gives t=1.5 and leave stays 1, and dy=0 makes i=2 and i=3 parallel with q=5 ≥ 0,
    // so the segment touches.
    double enter = 0.0, leave = 1.0;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {from.x - box.min.x, box.max.x - from.x, from.y - box.min.y,
                        box.max.y - from.y};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to that edge, so it is wholly outside when q is
        // negative and that edge sets no bound on t otherwise.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    return true;
}

// The point is projected onto the segment and t is clamped to [0, 1], so points beyond an end
// measure to that end. A zero-length segment gives t = 0, the distance to a. Only x and y count.
double distanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToBox(const Point3& p, const Extents& box)
{
    // Zero when p.x lies within the box, otherwise the gap to the nearer side: p.x = 12 against
    // 0..10 gives 2. A point inside the box is at distance 0.
    const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
    const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
    return std::hypot(dx, dy);
}

} // namespace

std::vector<std::shared_ptr<AcadEntity>> entitiesInBox(const AcadDocument& document,
                                                       const Extents& box, bool crossing)
{
    std::vector<std::shared_ptr<AcadEntity>> taken;
    for (const auto& entity : document.entities()) {
        if (!shown(document, *entity))
            continue;
        const Extents e = extentsOf(document, *entity);
        // Entities with empty extents are never taken, not even by a crossing band.
        if (e.empty())
            continue;
        bool take = inside(e, box);
        // Lines are tested by their segment, because a diagonal line passing a corner of the band
        // can have extents that overlap the band without the line touching it.
        if (!take && crossing) {
            const auto* line = dynamic_cast<const AcadLine*>(entity.get());
            take = line ? segmentTouches(line->StartPoint(), line->EndPoint(), box)
                        : overlaps(e, box);
        }
        if (take)
            taken.push_back(entity);
    }
    return taken;
}

std::shared_ptr<AcadEntity> entityAt(const AcadDocument& document, const Point3& point,
                                     double reach)
{
    std::shared_ptr<AcadEntity> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& entity : document.entities()) {
        if (!shown(document, *entity))
            continue;
        const auto* line = dynamic_cast<const AcadLine*>(entity.get());
        const double distance = line
            ? distanceToSegment(point, line->StartPoint(), line->EndPoint())
            : distanceToBox(point, extentsOf(document, *entity));
        // Using <= lets a later entity at the same distance replace an earlier one.
        if (distance <= reach && distance <= best) {
            best = distance;
            nearest = entity;
        }
    }
    return nearest;
}

} // namespace pellidor
