// Truss type 1: parallel chords on supports under the lower chord, a post at
// every panel point, diagonals falling toward mid-span in each half.
#include "jointsolution.h"

namespace pellidor {

namespace {

using solver::JointSolution;

TrussResult solveType1(const TrussInput& in)
{
    const solver::ChordedGeometry g = solver::chordedGeometry(in);
    const int n = g.n;
    const solver::Slope A = g.A, B = g.B;
    const int N = 2 * (n + 1);
    const int m = n / 2; // panel point at mid-span

    // Left of mid-span lower node k is joint 2k+1 and upper node k joint 2k+2;
    // from mid-span on the upper node comes first.
    JointSolution s(N, n + 1, n + 1, {n, n, n, n + 1});
    TrussResult& r = s.result();

    const TrussLayout layout = solver::chordedLayout(1, g);
    s.nodeLoads(in, layout);
    s.reactions(layout);

    const auto U = [&](int k) { return s.U(k); };
    const auto W = [&](int k) { return s.W(k); };
    const auto F = [&](int a, int b) { return s.F(a, b); };

    // Left support and the node above it.
    s.lowerChord(1, 3, 0.0);
    s.vertical(1, 2, W(0) - r.Ra);
    s.diagonal(2, 3, checkedDiv(-F(1, 2) - U(0), A.sin));
    s.upperChord(2, 4, -A.cos * F(2, 3));
    // Lower node at a0; with n = 4 its lower chord runs to mid-span.
    s.vertical(3, 4, W(1) - A.sin * F(2, 3));
    s.lowerChord(3, n == 4 ? 6 : 5, A.cos * F(2, 3) + F(1, 3));

    if (n > 4) {
        for (int j = 4; j <= n - 2; ++j) {
            if (j % 2 == 0) { // upper node
                s.diagonal(j, j + 1, checkedDiv(-F(j - 1, j) - U(j / 2 - 1), B.sin));
                s.upperChord(j, j + 2, F(j - 2, j) - B.cos * F(j, j + 1));
            } else { // lower node
                s.vertical(j, j + 1, W((j - 1) / 2) - B.sin * F(j - 1, j));
                s.lowerChord(j, j + 2, B.cos * F(j - 1, j) + F(j - 2, j));
            }
        }
        // Last lower node left of mid-span: its chord runs to the mid-span lower joint.
        const int j = n - 1;
        s.vertical(j, j + 1, W(m - 1) - B.sin * F(j - 1, j));
        s.lowerChord(j, j + 3, B.cos * F(j - 1, j) + F(j - 2, j));
    }

    { // Last upper node left of mid-span.
        const int j = n;
        s.diagonal(j, j + 2, checkedDiv(-F(j - 1, j) - U(m - 1), B.sin));
        s.upperChord(j, j + 1, F(j - 2, j) - B.cos * F(j, j + 2));
    }
    { // Mid-span upper node.
        const int j = n + 1;
        s.upperChord(j, j + 2, F(j - 1, j));
        s.vertical(j, j + 1, -U(m));
    }
    { // Mid-span lower node, where the diagonals of both halves meet.
        const int j = n + 2;
        s.diagonal(j, j + 1, checkedDiv(W(m) - F(j - 1, j) - B.sin * F(j - 2, j), B.sin));
        s.lowerChord(j, j + 2, B.cos * F(j - 2, j) + F(j - 3, j) - B.cos * F(j, j + 1));
    }
    for (int j = n + 3; j <= 2 * n - 1; ++j) {
        if (j % 2 == 1) { // upper node
            s.vertical(j, j + 1, -U((j - 1) / 2) - B.sin * F(j - 1, j));
            s.upperChord(j, j + 2, B.cos * F(j - 1, j) + F(j - 2, j));
        } else { // lower node
            s.diagonal(j, j + 1, checkedDiv(W(j / 2 - 1) - F(j - 1, j), B.sin));
            s.lowerChord(j, j + 2, F(j - 2, j) - B.cos * F(j, j + 1));
        }
    }
    // Lower node at L - a0. Its chord to the right support carries nothing,
    // as the support's horizontal balance says; what the node's own balance
    // leaves there is rounding and serves as a spare equation.
    const int j = 2 * n;
    s.diagonal(j, j + 1, checkedDiv(W(n - 1) - F(j - 1, j), A.sin));
    const double endLowerChord = F(j - 2, j) - A.cos * F(j, j + 1);
    s.lowerChord(j, j + 2, 0.0);
    s.vertical(2 * n + 1, 2 * n + 2, -U(n) - A.sin * F(2 * n, 2 * n + 1));

    solver::setChordedLengths(r, g);
    r.LowerChordTotalLength = r.UpperChordTotalLength;
    r.VerticalsTotalLength = (n + 1) * g.H;

    // Spare equations: the node above the right support horizontally, the
    // right support both ways (horizontally: the end lower chord as the node
    // at L - a0 gives it).
    const double r1 = -A.cos * F(2 * n, 2 * n + 1) - F(2 * n - 1, 2 * n + 1);
    const double r2 = r.Rb + F(N - 1, N) - W(n);
    const double r3 = endLowerChord;
    return s.finish(r1, r2, r3);
}

} // namespace

TrussResult CalcNorvex1(const TrussInput& input, MessageSink& sink)
{
    return trap(sink, "CalcNorvex1", [&] { return solveType1(input); });
}

} // namespace pellidor
