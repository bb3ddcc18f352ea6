// Truss type 4: parallel chords resting on the ends of the upper chord, a
// lower node under every odd upper node, two diagonals rising from each.
#include "jointsolution.h"

namespace pellidor {

namespace {

using solver::JointSolution;

TrussResult solveType4(const TrussInput& in)
{
    const solver::ChordedGeometry g = solver::chordedGeometry(in);
    const int n = g.n;
    const solver::Slope A = g.A, B = g.B;
    const int m = n / 2; // lower nodes
    const int N = 3 * m + 1;

    // Three joints per lower node k: upper node 2k+1 (joint 3k+2), lower
    // node k (3k+3) and upper node 2k+2 (3k+4); joint 1 is the left support.
    JointSolution s(N, n + 1, m, {n, m - 1, n, m});
    TrussResult& r = s.result();

    const TrussLayout layout = solver::chordedLayout(4, g);
    s.nodeLoads(in, layout);
    s.reactions(layout);

    const auto U = [&](int i) { return s.U(i); };
    const auto W = [&](int k) { return s.W(k); };
    const auto F = [&](int a, int b) { return s.F(a, b); };

    // Left support, the upper node at a0 and the lower node under it.
    s.diagonal(1, 3, checkedDiv(r.Ra - U(0), A.sin));
    s.upperChord(1, 2, -A.cos * F(1, 3));
    s.upperChord(2, 4, F(2, 1));
    s.vertical(2, 3, -U(1));
    s.diagonal(3, 4, checkedDiv(W(0) - F(3, 2) - A.sin * F(3, 1), B.sin));
    s.lowerChord(3, 6, A.cos * F(3, 1) - B.cos * F(3, 4));

    for (int k = 0; k <= m - 3; ++k) {
        int j = 3 * k + 4; // even upper node, where two diagonals meet
        s.diagonal(j, j + 2, checkedDiv(-U(2 * k + 2) - B.sin * F(j, j - 1), B.sin));
        s.upperChord(j, j + 1, B.cos * F(j, j - 1) + F(j, j - 2) - B.cos * F(j, j + 2));
        j = 3 * k + 5; // odd upper node, on a vertical
        s.vertical(j, j + 1, -U(2 * k + 3));
        s.upperChord(j, j + 2, F(j, j - 1));
        j = 3 * k + 6; // lower node
        s.diagonal(j, j + 1, checkedDiv(W(k + 1) - F(j, j - 1) - B.sin * F(j, j - 2), B.sin));
        s.lowerChord(j, j + 3, B.cos * F(j, j - 2) + F(j, j - 3) - B.cos * F(j, j + 1));
    }

    { // Upper node n-2: its diagonal falls to the last lower node.
        const int j = N - 3;
        s.diagonal(j, N - 1, checkedDiv(-U(n - 2) - B.sin * F(j, j - 1), B.sin));
        s.upperChord(j, N - 2, B.cos * F(j, j - 1) + F(j, j - 2) - B.cos * F(j, N - 1));
    }
    // Upper node n-1, then the right support diagonal from the last lower node.
    s.vertical(N - 2, N - 1, -U(n - 1));
    s.upperChord(N - 2, N, F(N - 2, N - 3));
    s.diagonal(N - 1, N, checkedDiv(B.cos * F(N - 1, N - 3) + F(N - 1, N - 4), A.cos));

    solver::setChordedLengths(r, g);
    r.LowerChordTotalLength = 2 * g.d * (m - 1);
    r.VerticalsTotalLength = m * g.H;

    // Spare equations: the last lower node vertically, the right support both ways.
    const double r1 = A.sin * F(N - 1, N) + F(N - 1, N - 2) + B.sin * F(N - 1, N - 3) - W(m - 1);
    const double r2 = -F(N, N - 2) - A.cos * F(N, N - 1);
    const double r3 = r.Rb - U(n) - A.sin * F(N, N - 1);
    return s.finish(r1, r2, r3);
}

} // namespace

TrussResult CalcNorvex4(const TrussInput& input, MessageSink& sink)
{
    return trap(sink, "CalcNorvex4", [&] { return solveType4(input); });
}

} // namespace pellidor
