// Truss type 3: a triangular lattice without verticals resting on the ends
// of its upper chord, a lower node under the middle of every upper panel.
#include "jointsolution.h"

namespace pellidor {

namespace {

using solver::JointSolution;

TrussResult solveType3(const TrussInput& in)
{
    const int n = in.PanelCount;
    const double H = in.Height;
    const double d = solver::latticePanel(in);
    const solver::Slope A = solver::slopeOf(2 * H, d);
    const int N = 2 * n + 1;

    // Upper node k is joint 2k+1, lower node k joint 2k+2. The verticals'
    // list holds n zeros: this scheme has none.
    JointSolution s(N, n + 1, n, {n, n - 1, 2 * n, n});
    TrussResult& r = s.result();
    s.withoutVerticals();

    const TrussLayout layout = solver::latticeLayout(in, d);
    s.nodeLoads(in, layout);
    s.reactions(layout);

    const auto U = [&](int k) { return s.U(k); };
    const auto W = [&](int k) { return s.W(k); };
    const auto F = [&](int a, int b) { return s.F(a, b); };

    s.diagonal(1, 2, checkedDiv(r.Ra - U(0), A.sin));
    s.upperChord(1, 3, -A.cos * F(1, 2));
    s.diagonal(2, 3, checkedDiv(W(0) - A.sin * F(2, 1), A.sin));
    s.lowerChord(2, 4, A.cos * F(2, 1) - A.cos * F(2, 3));

    for (int j = 3; j <= 2 * n - 1; ++j) {
        if (j % 2 == 0) { // lower node
            s.diagonal(j, j + 1, checkedDiv(W(j / 2 - 1) - A.sin * F(j, j - 1), A.sin));
            s.lowerChord(j, j + 2, A.cos * F(j, j - 1) + F(j, j - 2) - A.cos * F(j, j + 1));
        } else { // upper node
            s.diagonal(j, j + 1, checkedDiv(-U((j - 1) / 2) - A.sin * F(j, j - 1), A.sin));
            s.upperChord(j, j + 2, A.cos * F(j, j - 1) + F(j, j - 2) - A.cos * F(j, j + 1));
        }
    }
    // Last lower node: the diagonal at the right support.
    const int last = 2 * n;
    s.diagonal(last, N, checkedDiv(W(n - 1) - A.sin * F(last, last - 1), A.sin));

    r.Alpha = A.angle;
    r.Beta = 0.0;
    r.PanelLength = d;
    r.SupportDiagonalLength = checkedDiv(d, 2 * A.cos);
    r.DiagonalLength = r.SupportDiagonalLength;
    r.UpperChordTotalLength = d * n;
    r.LowerChordTotalLength = d * (n - 1);
    // The first and the last diagonal are the support diagonals, with the
    // section chosen for them; the other 2n - 2 are the diagonals.
    r.SupportDiagonalsTotalLength = 2 * r.SupportDiagonalLength;
    r.DiagonalsTotalLength = (2 * n - 2) * r.DiagonalLength;
    r.VerticalsTotalLength = 0.0;

    // Spare equations: the last lower node horizontally, the right support both ways.
    const double r1 = A.cos * F(last, N) - A.cos * F(last, last - 1) - F(last, last - 2);
    const double r2 = r.Rb - U(n) - A.sin * F(N, last);
    const double r3 = -F(N, N - 2) - A.cos * F(N, last);
    return s.finish(r1, r2, r3);
}

} // namespace

TrussResult CalcNorvex3(const TrussInput& input, MessageSink& sink)
{
    return trap(sink, "CalcNorvex3", [&] { return solveType3(input); });
}

} // namespace pellidor
