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
    const double H = f.H, a0 = f.a0, d = f.d;
    const int n = f.n;
    endPanelUpperChord(f, draw);
    diagonalsTowardsMidSpan(f, r, draw);

    // Verticals at the inner nodes, each from its upper node down.
    PointArray P1(a0, f.B.y(), 0);
    PointArray P2(a0, f.B.y() - H, 0);
    for (int i = 1; i <= n - 1; ++i) {
        draw(P1, P2, verticalMember(i, H));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }

    // Lower chord, from the first to the last inner node.
    P1 = PointArray(a0, f.B.y() - H, 0);
    P2 = PointArray(P1.x() + d, f.B.y() - H, 0);
    for (int i = 1; i <= n - 2; ++i) {
        draw(P1, P2, lowerChordMember(i, d));
        P1 = P2;
        P2.x() = P2.x() + d;
    }
}

// The panel row under the lower chord (its end dimensions from an upper
// chord end to the nearest lower node), the span and the height.
void type2Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, a0 = f.a0, d = f.d, h = f.h, L = f.L;
    PointArray P1 = f.B;
    PointArray P2(a0, f.B.y() - H, 0);
    PointArray D((P1.x() + P2.x()) / 2, P2.y() - 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);
    for (int i = 2; i <= f.n - 1; ++i) {
        P1 = P2;
        P2.x() = P2.x() + d;
        D.x() = (P1.x() + P2.x()) / 2;
        draw.dimension(P1, P2, D, 0);
    }
    P1 = P2;
    P2.x() = P2.x() + a0;
    P2.y() = P1.y() + H;
    D.x() = (P1.x() + P2.x()) / 2;
    draw.dimension(P1, P2, D, 0);

    P1 = f.B;
    P2 = PointArray(L, f.B.y(), 0);
    D = PointArray(L / 2, P2.y() - H - 2 * 2.5 * h, 0);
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
