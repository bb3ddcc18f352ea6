// The force scheme and the geometry scheme of truss type 4: the upper chord
// with end panels, a lower chord of double panels under every second inner
// node, a post at every lower node and two diagonals between neighbouring
// posts; all dimensions stand above the truss.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

namespace {

// The lower nodes stand under every second inner upper node, so the panel
// count must be even, and at least 4 for a lower chord to exist.
void refuseOddPanelCount(const SchemeFrame& f)
{
    if (f.n % 2 != 0 || f.n < 4)
        raise(ErrNo::InvalidCall);
}

// Upper chord; the left support diagonal, the inner diagonals falling to the
// right, those rising to the right, the right support diagonal; verticals;
// lower chord. Diagonals and verticals step right by 2d.
void type4Members(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    const double a0 = f.a0, d = f.d, low = f.low();
    const int n = f.n;
    upperChord(f, draw);

    PointArray P1 = f.B;
    PointArray P2(a0, low, 0);
    draw(P1, P2, diagonalMember(r, 1, n, 2 * kSchemePi - f.alpha));

    P1 = PointArray(a0 + d, f.B.y(), 0);
    P2 = PointArray(a0 + 2 * d, low, 0);
    for (int i = 3; i <= n - 1; i += 2) {
        draw(P1, P2, diagonalMember(r, i, n, 2 * kSchemePi - f.beta));
        P1.x() = P1.x() + 2 * d;
        P2.x() = P2.x() + 2 * d;
    }

    P1 = PointArray(a0 + d, f.B.y(), 0);
    P2 = PointArray(a0, low, 0);
    for (int i = 2; i <= n - 1; i += 2) {
        draw(P1, P2, diagonalMember(r, i, n, f.beta));
        P1.x() = P1.x() + 2 * d;
        P2.x() = P2.x() + 2 * d;
    }
    // From the right end of the upper chord down to the last lower node,
    // where the rising diagonals' stepping has left P2.
    P1.x() = P1.x() + a0 - d;
    draw(P1, P2, diagonalMember(r, n, n, f.alpha));

    postsAtLowerNodes(f, draw);
    lowerChord(f, draw);
}

// The panel row and the span above the upper chord, the height to the right.
void type4Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, a0 = f.a0, h = f.h, L = f.L;
    draw.panelRow(f.layout.upper, f.B.y(), f.B.y() + 2.5 * h);

    PointArray P1 = f.B;
    PointArray P2(L, f.B.y(), 0);
    PointArray D((P1.x() + P2.x()) / 2, f.B.y() + 2 * 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(L, f.B.y(), 0);
    P2 = PointArray(L - a0, f.B.y() - H, 0);
    D = PointArray(L + 2.5 * h, H / 2, 0);
    draw.dimension(P1, P2, D, kSchemePi / 2);
}

const SchemeLayout kType4{type4Members,           type4Dimensions, 3 * 2.5,
                          " Геометрическая схема ", 3 * 2.5,        true,
                          refuseOddPanelCount};

} // namespace

void DrawForceScheme4(const TrussInput& Input, const TrussResult& Result,
                      const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawForceScheme(kType4, Input, Result, ModelSpace);
}

void DrawGeometryScheme4(const TrussInput& Input, const TrussResult& Result,
                         const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawGeometryScheme(kType4, Input, Result, Sections, ModelSpace);
}

} // namespace pellidor
