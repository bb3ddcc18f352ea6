// The force scheme and the geometry scheme of truss type 1: both chords over
// the whole span, a post at every node, diagonals falling towards mid-span.
#include "schemeframe.h"
#include "schemes.h"

namespace pellidor {

namespace {

// The members in drawing order: upper chord, diagonals, verticals, lower
// chord, each left to right; the points step along x as they always have.
template <class Draw>
void type1Members(const SchemeFrame& f, const TrussResult& r, Draw&& draw)
{
    const double H = f.H, a0 = f.a0, d = f.d;
    const int n = f.n;
    const auto chord = [&](ForceList list, SectionGroup section, int i, double lengthMm) {
        return SchemeMember{list, i, section, lengthMm / 1000, 0.0};
    };
    const auto diagonal = [&](int i, double rotation) {
        const bool support = i == 1 || i == n;
        return SchemeMember{ForceList::Diagonals, i,
                            support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals,
                            support ? r.SupportDiagonalLength : r.DiagonalLength, rotation};
    };
    const auto vertical = [&](int i) {
        return SchemeMember{ForceList::Verticals, i, SectionGroup::Verticals, H / 1000,
                            kSchemePi / 2};
    };

    // Upper chord.
    PointArray P1 = f.B;
    PointArray P2(a0, f.B.y(), 0);
    draw(P1, P2, chord(ForceList::UpperChord, SectionGroup::UpperChord, 1, a0));
    for (int i = 2; i <= n - 1; ++i) {
        P1 = P2;
        P2.x() = P2.x() + d;
        draw(P1, P2, chord(ForceList::UpperChord, SectionGroup::UpperChord, i, d));
    }
    P1 = P2;
    P2.x() = P2.x() + a0;
    draw(P1, P2, chord(ForceList::UpperChord, SectionGroup::UpperChord, n, a0));

    // Diagonals: the left support diagonal, those falling to mid-span from
    // the left, those rising from mid-span to the right, the right support
    // diagonal.
    P1 = f.B;
    P2 = PointArray(P1.x() + a0, P1.y() - H, 0);
    draw(P1, P2, diagonal(1, 2 * kSchemePi - f.alpha));
    P1.x() = P1.x() + a0;
    P2.x() = P2.x() + d;
    for (int i = 2, last = nearest(n / 2.0); i <= last; ++i) {
        draw(P1, P2, diagonal(i, 2 * kSchemePi - f.beta));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }
    P1.x() = P1.x() + d;
    P2.x() = P2.x() - d;
    for (int i = nearest(n / 2.0 + 1), last = n - 1; i <= last; ++i) {
        draw(P1, P2, diagonal(i, f.beta));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }
    P1.x() = a0 + P1.x() - d;
    draw(P1, P2, diagonal(n, f.alpha));

    // Verticals, each from its upper node down.
    P1 = f.B;
    P2 = PointArray(0, f.B.y() - H, 0);
    draw(P1, P2, vertical(1));
    P1.x() = P1.x() + a0;
    P2.x() = P1.x();
    for (int i = 2; i <= n; ++i) {
        draw(P1, P2, vertical(i));
        P1.x() = P1.x() + d;
        P2.x() = P2.x() + d;
    }
    P1.x() = a0 + P1.x() - d;
    P2.x() = P1.x();
    draw(P1, P2, vertical(n + 1));

    // Lower chord.
    P1 = PointArray(0, f.B.y() - H, 0);
    P2 = PointArray(a0, f.B.y() - H, 0);
    draw(P1, P2, chord(ForceList::LowerChord, SectionGroup::LowerChord, 1, a0));
    P1 = P2;
    P2.x() = P1.x() + d;
    for (int i = 2; i <= n - 1; ++i) {
        draw(P1, P2, chord(ForceList::LowerChord, SectionGroup::LowerChord, i, d));
        P1 = P2;
        P2.x() = P2.x() + d;
    }
    P2.x() = P2.x() - d + a0;
    draw(P1, P2, chord(ForceList::LowerChord, SectionGroup::LowerChord, n, a0));
}

// The panel row under the lower chord, the span and the height.
void type1Dimensions(const SchemeFrame& f, SchemeDrawer& draw)
{
    const double H = f.H, a0 = f.a0, d = f.d, h = f.h, L = f.L;
    PointArray P1(0, f.B.y() - H, 0);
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
    D.x() = (P1.x() + P2.x()) / 2;
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(0, f.B.y() - H, 0);
    P2 = PointArray(L, f.B.y() - H, 0);
    D = PointArray(L / 2, P2.y() - 2 * 2.5 * h, 0);
    draw.dimension(P1, P2, D, 0);

    P1 = PointArray(L, f.B.y(), 0);
    P2 = PointArray(L, f.B.y() - H, 0);
    D = PointArray(L + 2.5 * h, H / 2, 0);
    draw.dimension(P1, P2, D, kSchemePi / 2);
}

} // namespace

void DrawForceScheme1(const TrussInput& Input, const TrussResult& Result,
                      const ObjRef<AcadModelSpace>& ModelSpace)
{
    schemeProcedure([&] {
        const SchemeFrame f = schemeFrame(Input, Result, SchemeKind::Force);
        SchemeDrawer draw(ModelSpace, f);
        draw.setDimScale();
        type1Members(f, Result, [&](const PointArray& P1, const PointArray& P2,
                                    const SchemeMember& m) { draw.forceMember(P1, P2, Result, m); });
        type1Dimensions(f, draw);
        draw.caption(kForceCaption, 2 * 2.5);
        draw.reactionArrows(Result.Ra, Result.Rb);
    });
}

void DrawGeometryScheme1(const TrussInput& Input, const TrussResult& Result,
                         const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    schemeProcedure([&] {
        // The force scheme drawn just before has set DIMSCALE for this height.
        const SchemeFrame f = schemeFrame(Input, Result, SchemeKind::Geometry);
        SchemeDrawer draw(ModelSpace, f);
        type1Members(f, Result,
                     [&](const PointArray& P1, const PointArray& P2, const SchemeMember& m) {
                         draw.geometryMember(P1, P2, Sections, m);
                     });
        type1Dimensions(f, draw);
        draw.caption(" Геометрическая схема фермы", 4 * 2.5);
    });
}

} // namespace pellidor
