// The force scheme and the geometry scheme of truss type 2: the upper chord
// and the diagonals of type 1, a lower chord under the regular panels only
// and a post at every lower node.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

namespace {

// Upper chord, diagonals, verticals, lower chord, each left to right.
void type2Members(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    upperChord(f, draw);
    diagonalsTowardsMidSpan(f, r, draw);
    postsAtLowerNodes(f, draw);
    lowerChord(f, draw);
}

// The panel row under the lower chord (its end dimensions from an upper
// chord end to the nearest lower node), the span and the height.
void type2Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, a0 = f.a0, h = f.h, L = f.L;
    const double rowY = f.low() - 2.5 * h;
    draw.panelDimension(f.B, PointArray(f.layout.lower.start, f.low(), 0), rowY);
    const PointArray last = draw.panelRow(f.layout.lower, f.low(), rowY);
    draw.panelDimension(last, PointArray(last.x() + a0, last.y() + H, 0), rowY);

    PointArray P1 = f.B;
    PointArray P2(L, f.B.y(), 0);
    PointArray D(L / 2, P2.y() - H - 2 * 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(L, f.B.y(), 0);
    P2 = PointArray(L - a0, f.B.y() - H, 0);
    D = PointArray(L + 2.5 * h, H / 2, 0);
    draw.dimension(P1, P2, D, kSchemePi / 2);
}

const SchemeLayout kType2{type2Members, type2Dimensions, 2 * 2.5, " Геометрическая схема ",
                          2 * 2.5, true};

} // namespace

void DrawForceScheme2(const TrussInput& Input, const TrussResult& Result,
                      const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawForceScheme(kType2, Input, Result, ModelSpace);
}

void DrawGeometryScheme2(const TrussInput& Input, const TrussResult& Result,
                         const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawGeometryScheme(kType2, Input, Result, Sections, ModelSpace);
}

} // namespace pellidor
