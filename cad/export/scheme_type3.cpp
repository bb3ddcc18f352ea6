// The force scheme and the geometry scheme of truss type 3: no posts, a lower
// chord one panel shorter and shifted by half a panel, diagonals zig-zag
// from support to support, every one at the same slope.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

namespace {

// Upper chord, the diagonals falling to the right (support diagonal 1
// first), those rising to the right (support diagonal 2n last), lower chord.
// Every point steps right by d from the one before.
void type3Members(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    const double d = f.d, low = f.B.y() - f.H;
    const int n = f.n;
    const double falling = 2 * kSchemePi - f.alpha, rising = f.alpha;

    PointArray P1 = f.B;
    PointArray P2(d, f.B.y(), 0);
    for (int i = 1; i <= n; ++i) {
        draw(P1, P2, upperChordMember(i, d));
        P1 = P2;
        P2.x() = P2.x() + d;
    }

    P1 = f.B;
    P2 = PointArray(d / 2, low, 0);
    for (int i = 1; i <= 2 * n; i += 2) {
        draw(P1, P2, diagonalMember(r, i, 2 * n, falling));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }

    P1 = PointArray(d, f.B.y(), 0);
    P2 = PointArray(d / 2, low, 0);
    for (int i = 2; i <= 2 * n; i += 2) {
        draw(P1, P2, diagonalMember(r, i, 2 * n, rising));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }

    P1 = PointArray(d / 2, low, 0);
    P2 = PointArray(P1.x() + d, low, 0);
    for (int i = 1; i <= n - 1; ++i) {
        draw(P1, P2, lowerChordMember(i, d));
        P1 = P2;
        P2.x() = P2.x() + d;
    }
}

// A panel row above the upper chord; below the lower chord half a panel,
// the lower panels and half a panel; the span and the height.
void type3Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, d = f.d, h = f.h, L = f.L;
    const double low = f.B.y() - H;

    PointArray P1 = f.B;
    PointArray P2 = f.B;
    PointArray D(0, f.B.y() + 2.5 * h, 0);
    for (int i = 1; i <= f.n; ++i) {
        P1 = P2;
        P2.x() = P2.x() + d;
        D.x() = (P1.x() + P2.x()) / 2;
        draw.dimension(P1, P2, D, 0);
    }

    P1 = f.B;
    P2 = PointArray(d / 2, low, 0);
    D = PointArray((P1.x() + P2.x()) / 2, low - 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);
    P1 = P2;
    P2.x() = P2.x() + d;
    for (int i = 1; i <= f.n - 1; ++i) {
        D.x() = (P1.x() + P2.x()) / 2;
        draw.dimension(P1, P2, D, 0);
        P1 = P2;
        P2.x() = P2.x() + d;
    }
    // Back half a panel and up onto the right support.
    P2.x() = P2.x() - d / 2;
    P2.y() = P2.y() + H;
    D.x() = (P1.x() + P2.x()) / 2;
    draw.dimension(P1, P2, D, 0);

    P1 = f.B;
    P2 = PointArray(L, f.B.y(), 0);
    D = PointArray(L / 2, low - 2 * 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(L, f.B.y(), 0);
    P2 = PointArray(L - d / 2, low, 0);
    D = PointArray(L + 2.5 * h, H / 2, 0);
    draw.dimension(P1, P2, D, kSchemePi / 2);
}

const SchemeLayout kType3{type3Members, type3Dimensions, 2 * 2.5, " Геометрическая схема ",
                          2 * 2.5, true};

} // namespace

void DrawForceScheme3(const TrussInput& Input, const TrussResult& Result,
                      const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawForceScheme(kType3, Input, Result, ModelSpace);
}

void DrawGeometryScheme3(const TrussInput& Input, const TrussResult& Result,
                         const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawGeometryScheme(kType3, Input, Result, Sections, ModelSpace);
}

} // namespace pellidor
