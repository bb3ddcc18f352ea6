// The force scheme and the geometry scheme of truss type 1: both chords over
// the whole span, a post at every node, diagonals falling towards mid-span.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

void diagonalsTowardsMidSpan(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    const double a0 = f.a0, d = f.d;
    const int n = f.n;
    PointArray P1 = f.B;
    PointArray P2(P1.x() + a0, P1.y() - f.H, 0);
    draw(P1, P2, diagonalMember(r, 1, n, 2 * kSchemePi - f.alpha));
    P1.x() = P1.x() + a0;
    P2.x() = P2.x() + d;
    for (int i = 2, last = nearest(n / 2.0); i <= last; ++i) {
        draw(P1, P2, diagonalMember(r, i, n, 2 * kSchemePi - f.beta));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }
    P1.x() = P1.x() + d;
    P2.x() = P2.x() - d;
    for (int i = nearest(n / 2.0 + 1), last = n - 1; i <= last; ++i) {
        draw(P1, P2, diagonalMember(r, i, n, f.beta));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }
    P1.x() = a0 + P1.x() - d;
    draw(P1, P2, diagonalMember(r, n, n, f.alpha));
}

namespace {

// The members in drawing order: upper chord, diagonals, verticals, lower
// chord, each left to right.
void type1Members(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    const double H = f.H, a0 = f.a0, d = f.d, top = f.B.y(), low = f.low();
    const int n = f.n;
    upperChord(f, draw);
    diagonalsTowardsMidSpan(f, r, draw);

    // The last vertical and the lower chord's last panel end a panel on, back
    // and an end panel on from the node before: a rounding apart from where
    // the chord's walk ends, which the drawings keep.
    const ChordLayout& lower = f.layout.lower;
    const std::vector<double> nodes = walkedNodes(lower);
    const double beyond = at0(nodes, n - 1) + d;
    const auto vertical = [&](double x, int i) {
        draw(PointArray(x, top, 0), PointArray(x, low, 0), verticalMember(i, H));
    };
    for (int k = 0; k < n; ++k)
        vertical(nodes[k], k + 1);
    vertical(a0 + beyond - d, n + 1);

    for (int i = 0; i < n - 1; ++i)
        draw(PointArray(nodes[i], low, 0), PointArray(nodes[i + 1], low, 0),
             lowerChordMember(i + 1, lower.panelLength(i)));
    draw(PointArray(nodes[n - 1], low, 0), PointArray(beyond - d + a0, low, 0),
         lowerChordMember(n, a0));
}

// The panel row under the lower chord, the span and the height.
void type1Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, h = f.h, L = f.L;
    draw.panelRow(f.layout.lower, f.low(), f.low() - 2.5 * h);

    PointArray P1(0, f.low(), 0);
    PointArray P2(L, f.low(), 0);
    PointArray D(L / 2, P2.y() - 2 * 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(L, f.B.y(), 0);
    P2 = PointArray(L, f.B.y() - H, 0);
    D = PointArray(L + 2.5 * h, H / 2, 0);
    draw.dimension(P1, P2, D, kSchemePi / 2);
}

const SchemeLayout kType1{type1Members, type1Dimensions, 2 * 2.5, " Геометрическая схема фермы",
                          4 * 2.5, false};

} // namespace

void DrawForceScheme1(const TrussInput& Input, const TrussResult& Result,
                      const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawForceScheme(kType1, Input, Result, ModelSpace);
}

void DrawGeometryScheme1(const TrussInput& Input, const TrussResult& Result,
                         const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    drawGeometryScheme(kType1, Input, Result, Sections, ModelSpace);
}

} // namespace pellidor
