// Truss type 2: parallel chords resting on the ends of the upper chord, the
// lower chord under the regular panels only, a vertical at every lower node.
#include "jointsolution.h"

namespace pellidor {

namespace {

using solver::JointSolution;

TrussResult solveType2(const TrussInput& in)
{
    const solver::ChordedGeometry g = solver::chordedGeometry(in);
    const int n = g.n;
    const solver::Slope A = g.A, B = g.B;
    const int N = 2 * n;
    const int m = n / 2; // upper node m and lower node m - 1 are at mid-span

    // Left of mid-span odd joints are upper nodes, even joints lower nodes;
    // at mid-span the upper node n comes before the lower node n + 1; right of
    // it the parity is reversed.
    JointSolution s(N, n + 1, n - 1, {n, n - 2, n, n - 1});
    TrussResult& r = s.result();

    const TrussLayout layout = solver::chordedLayout(2, g);
    s.nodeLoads(in, layout);
    s.reactions(layout);

    const auto U = [&](int k) { return s.U(k); };
    const auto W = [&](int k) { return s.W(k); };
    const auto F = [&](int a, int b) { return s.F(a, b); };

    // Left support and the lower node at a0; with n = 4 the lower chord
    // runs straight to the mid-span lower joint.
    s.diagonal(1, 2, checkedDiv(r.Ra - U(0), A.sin));
    s.upperChord(1, 3, -A.cos * F(1, 2));
    s.vertical(2, 3, W(0) - A.sin * F(2, 1));
    s.lowerChord(2, n == 4 ? n + 1 : 4, A.cos * F(2, 1));

    if (n > 4) {
        for (int j = 3; j <= n - 3; ++j) {
            if (j % 2 == 1) { // upper node
                s.diagonal(j, j + 1, checkedDiv(-F(j, j - 1) - U((j - 1) / 2), B.sin));
                s.upperChord(j, j + 2, F(j, j - 2) - B.cos * F(j, j + 1));
            } else { // lower node
                s.vertical(j, j + 1, W(j / 2 - 1) - B.sin * F(j, j - 1));
                s.lowerChord(j, j + 2, B.cos * F(j, j - 1) + F(j, j - 2));
            }
        }
        // Last lower node left of mid-span: its chord runs to the mid-span lower joint.
        const int j = n - 2;
        s.vertical(j, j + 1, W(m - 2) - B.sin * F(j, j - 1));
        s.lowerChord(j, n + 1, B.cos * F(j, j - 1) + F(j, j - 2));
    }

    { // Last upper node left of mid-span: its diagonal falls to mid-span.
        const int j = n - 1;
        s.diagonal(j, n + 1, checkedDiv(-F(j, j - 1) - U(m - 1), B.sin));
        s.upperChord(j, n, F(j, j - 2) - B.cos * F(j, n + 1));
    }
    // Mid-span upper node, then the mid-span lower node.
    s.upperChord(n, n + 2, F(n, n - 1));
    s.vertical(n, n + 1, -U(m));
    {
        const int j = n + 1;
        s.diagonal(j, j + 1, checkedDiv(W(m - 1) - F(j, n) - B.sin * F(j, n - 1), B.sin));
        s.lowerChord(j, j + 2, B.cos * F(j, n - 1) + F(j, n - 2) - B.cos * F(j, j + 1));
    }

    for (int j = n + 2; j <= 2 * n - 2; ++j) {
        if (j % 2 == 0) { // upper node
            s.vertical(j, j + 1, -U(j / 2) - B.sin * F(j, j - 1));
            s.upperChord(j, j + 2, B.cos * F(j, j - 1) + F(j, j - 2));
        } else { // lower node
            s.diagonal(j, j + 1, checkedDiv(W((j - 3) / 2) - F(j, j - 1), B.sin));
            s.lowerChord(j, j + 2, F(j, j - 2) - B.cos * F(j, j + 1));
        }
    }
    // Last lower node: the right support diagonal from the horizontal balance.
    const int last = 2 * n - 1;
    s.diagonal(last, N, checkedDiv(F(last, last - 2), A.cos));

    solver::setChordedLengths(r, g);
    r.LowerChordTotalLength = g.d * (n - 2);
    r.VerticalsTotalLength = (n - 1) * g.H;

    // Spare equations: the last lower node vertically, the right support both ways.
    const double r1 = A.sin * F(last, N) + F(last, last - 1) - W(n - 2);
    const double r2 = r.Rb - U(n) - A.sin * F(N, last);
    const double r3 = -F(N, N - 2) - A.cos * F(N, last);
    return s.finish(r1, r2, r3);
}

} // namespace

TrussResult CalcNorvex2(const TrussInput& input, MessageSink& sink)
{
    return trap(sink, "CalcNorvex2", [&] { return solveType2(input); });
}

} // namespace pellidor
