// The solver dispatcher and the joint-by-joint machinery the truss solvers
// share.
#include "jointsolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pellidor {

namespace solver {

Slope slopeOf(double rise, double run)
{
    const double angle = std::atan(checkedDiv(rise, run));
    return {angle, std::sin(angle), std::cos(angle)};
}

ChordedGeometry chordedGeometry(const TrussInput& in)
{
    ChordedGeometry g;
    g.n = in.PanelCount;
    g.L = in.Span;
    g.H = in.Height;
    g.a0 = in.SupportPanelLength;
    g.d = checkedDiv(g.L - 2 * g.a0, g.n - 2.0);
    if (g.n < 4 || g.n > kMaxPanelCount || g.n % 2 != 0)
        raise(ErrNo::SubscriptOutOfRange);
    // End panels that leave no room for the inner ones: the geometry check
    // refuses them, any other caller gets an error rather than inner panels
    // of no or negative length.
    if (!(g.d > 0))
        raise(ErrNo::InvalidCall);
    g.A = slopeOf(g.H, g.a0);
    g.B = slopeOf(g.H, g.d);
    return g;
}

double latticePanel(const TrussInput& in)
{
    const double d = checkedDiv(in.Span, in.PanelCount);
    if (in.PanelCount < 2 || in.PanelCount > kMaxPanelCount)
        raise(ErrNo::SubscriptOutOfRange);
    return d;
}

void setChordedLengths(TrussResult& r, const ChordedGeometry& g)
{
    r.Alpha = g.A.angle;
    r.Beta = g.B.angle;
    r.PanelLength = g.d;
    r.SupportDiagonalLength = checkedDiv(g.a0, g.A.cos);
    r.DiagonalLength = checkedDiv(g.d, g.B.cos);
    r.UpperChordTotalLength = g.d * (g.n - 2) + 2 * g.a0;
    r.SupportDiagonalsTotalLength = 2 * r.SupportDiagonalLength;
    r.DiagonalsTotalLength = (g.n - 2) * r.DiagonalLength;
}

JointSolution::JointSolution(int nodeCount, int upperNodeCount, int lowerNodeCount, ListSizes lists)
{
    if (nodeCount < 1 || upperNodeCount < 1 || lowerNodeCount < 1 || lists.upperChord < 1 ||
        lists.lowerChord < 0 || lists.diagonals < 1 || lists.verticals < 0)
        raise(ErrNo::SubscriptOutOfRange);
    r_.NodeCount = nodeCount;
    r_.Forces = ForceMatrix(nodeCount);
    r_.UpperNodeLoads.assign(upperNodeCount, 0.0);
    r_.LowerNodeLoads.assign(lowerNodeCount, 0.0);
    r_.UpperChordForces.assign(lists.upperChord, 0.0);
    r_.LowerChordForces.assign(lists.lowerChord, 0.0);
    r_.DiagonalForces.assign(lists.diagonals, 0.0);
    r_.VerticalForces.assign(lists.verticals, 0.0);
}

void JointSolution::store(int a, int b, double force, std::vector<double>& list, int& next)
{
    force = checkedValue(force);
    r_.Forces.at(a, b) = force;
    r_.Forces.at(b, a) = force;
    at0(list, next) = force;
    ++next;
}

namespace {

// A residual holds when, shown with four decimals, it reads 0.
bool vanishes(double residual)
{
    return roundHalfEven(residual, 4) == 0.0;
}

} // namespace

TrussResult JointSolution::finish(double r1, double r2, double r3)
{
    const bool listsFull = nextUpper_ == static_cast<int>(r_.UpperChordForces.size()) &&
                           nextLower_ == static_cast<int>(r_.LowerChordForces.size()) &&
                           nextDiagonal_ == static_cast<int>(r_.DiagonalForces.size()) &&
                           nextVertical_ == static_cast<int>(r_.VerticalForces.size());
    if (!listsFull)
        raise(ErrNo::SubscriptOutOfRange);
    r_.EquilibriumOk = vanishes(r1) && vanishes(r2) && vanishes(r3);
    return std::move(r_);
}

} // namespace solver

namespace {

constexpr const char* kDispatcherTitle = "Norvex's error";
constexpr const char* kUnknownTypeText = "Неизвестный тип фермы, расчет не возможен ";

using Solver = TrussResult (*)(const TrussInput&, MessageSink&);
constexpr std::array<Solver, 4> kSolvers{CalcNorvex1, CalcNorvex2, CalcNorvex3, CalcNorvex4};
// Known schemes without a solver give the zero result.
constexpr int kLastKnownType = 10;

} // namespace

TrussResult CalcNorvex(const TrussInput& input, MessageSink& sink)
{
    return trap(sink, kDispatcherTitle, [&] {
        const int type = input.TrussType;
        if (type >= 1 && type <= static_cast<int>(kSolvers.size())) {
            TrussResult result = kSolvers[type - 1](input, sink);
            zeroNegligibleForces(result);
            return result;
        }
        if (type < 1 || type > kLastKnownType)
            sink.show(kUnknownTypeText, kDispatcherTitle, MsgIcon::Critical);
        return TrussResult{};
    });
}

namespace {

// The size of what the truss carries: its largest member force, or the sum
// of its node loads' sizes where that is larger. A truss whose loads all
// stand over the supports has only rounding residue for member forces; its
// loads then say how large a force has to be to count.
double loadingScale(const TrussResult& result, double largestForce)
{
    double nodeLoads = 0.0;
    for (const std::vector<double>* loads : {&result.UpperNodeLoads, &result.LowerNodeLoads})
        for (double load : *loads)
            nodeLoads += std::abs(load);
    return std::max(largestForce, nodeLoads);
}

} // namespace

void zeroNegligibleForces(TrussResult& result)
{
    std::vector<double>* const lists[] = {&result.UpperChordForces, &result.LowerChordForces,
                                          &result.DiagonalForces, &result.VerticalForces};
    double largest = 0.0;
    for (const std::vector<double>* list : lists)
        for (double force : *list)
            largest = std::max(largest, std::abs(force));
    const double negligible = kNegligibleForce * loadingScale(result, largest);
    const auto zeroed = [negligible](double& force) {
        force = std::abs(force) <= negligible ? 0.0 : force;
    };
    for (std::vector<double>* list : lists)
        std::for_each(list->begin(), list->end(), zeroed);
    const std::span<double> matrix = result.Forces.cells();
    std::for_each(matrix.begin(), matrix.end(), zeroed);
}

LoadArraySizes loadArraySizes(int trussType, int n)
{
    const auto size = [](double upperBound) {
        // Halves round to even, as the program's whole counts do.
        const double bound = std::nearbyint(upperBound);
        if (bound >= std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        return bound < 0 ? 0 : static_cast<int>(bound) + 1;
    };
    const double m = n; // no whole-number overflow for any count
    switch (trussType) {
    case 1: return {size(m), size(m - 1), size(m), size(m - 1)};
    case 2: return {size(m), size(m - 1), size(m - 2), size(m - 3)};
    case 3: return {size(m), size(m - 1), size(m - 1), size(m - 2)};
    case 4: return {size(m), size(m - 1), size(m / 2 - 1), size(m / 2 - 2)};
    case 5: return {size(m), size(m - 1), size(m / 2), size(m / 2 - 1)};
    default: return {size(m), size(m - 1), 0, 0};
    }
}

} // namespace pellidor
