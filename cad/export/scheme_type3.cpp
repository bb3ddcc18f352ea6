// The force scheme and the geometry scheme of truss type 3: no posts, a lower
// chord one panel shorter and shifted by half a panel, diagonals zig-zag
// from support to support, every one at the same slope.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

namespace {

// Upper chord, the diagonals falling to the right (support diagonal 1
// first), those rising to the right (support diagonal 2n last), lower chord.
// Lower node k stands between upper nodes k and k + 1.
void type3Members(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw)
{
    const int n = f.n;
    const double falling = 2 * kSchemePi - f.alpha, rising = f.alpha;
    const std::vector<double> upper = walkedNodes(f.layout.upper);
    const std::vector<double> lower = walkedNodes(f.layout.lower);
    const auto diagonal = [&](int up, int down, int i, double rotation) {
        draw(PointArray(at0(upper, up), f.B.y(), 0), PointArray(at0(lower, down), f.low(), 0),
             diagonalMember(r, i, 2 * n, rotation));
    };

    upperChord(f, draw);
    for (int k = 0; k < n; ++k)
        diagonal(k, k, 2 * k + 1, falling);
    for (int k = 0; k < n; ++k)
        diagonal(k + 1, k, 2 * k + 2, rising);
    lowerChord(f, draw);
}

// A panel row above the upper chord; below the lower chord half a panel,
// the lower panels and half a panel; the span and the height.
void type3Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, d = f.d, h = f.h, L = f.L;
    const double low = f.B.y() - H;

    draw.panelRow(f.layout.upper, f.B.y(), f.B.y() + 2.5 * h);

    const double rowY = low - 2.5 * h;
    draw.panelDimension(f.B, PointArray(f.layout.lower.start, low, 0), rowY);
    const PointArray last = draw.panelRow(f.layout.lower, low, rowY);
    // On a panel and back half a panel, up onto the right support.
    draw.panelDimension(last, PointArray(last.x() + d - d / 2, low + H, 0), rowY);

    PointArray P1 = f.B;
    PointArray P2(L, f.B.y(), 0);
    PointArray D(L / 2, low - 2 * 2.5 * h, 0);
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
