// Where the nodes of each truss type stand: the one geometry the solvers
// take their lever arms from.
#include "jointsolution.h"

namespace pellidor {

namespace solver {

namespace {

// Node k of n + 1 on the upper chord of a type with end panels.
std::vector<TrussNode> endPanelUpperChord(const ChordedGeometry& g)
{
    std::vector<TrussNode> nodes;
    nodes.reserve(g.n + 1);
    for (int k = 0; k <= g.n; ++k)
        nodes.push_back({g.upperX(k), g.H});
    return nodes;
}

// count lower nodes, the first under the end of the left end panel, each
// next one step regular panels on.
std::vector<TrussNode> lowerNodesFromEndPanel(const ChordedGeometry& g, int count, int step)
{
    std::vector<TrussNode> nodes;
    nodes.reserve(count);
    for (int k = 0; k < count; ++k)
        nodes.push_back({g.a0 + step * k * g.d, 0.0});
    return nodes;
}

} // namespace

// Type 1: a lower node under every upper node.
TrussNodes type1Nodes(const ChordedGeometry& g)
{
    TrussNodes nodes{endPanelUpperChord(g), {}};
    nodes.lower.reserve(nodes.upper.size());
    for (const TrussNode& upper : nodes.upper)
        nodes.lower.push_back({upper.x, 0.0});
    return nodes;
}

// Type 2: a lower node under every inner upper node.
TrussNodes type2Nodes(const ChordedGeometry& g)
{
    return {endPanelUpperChord(g), lowerNodesFromEndPanel(g, g.n - 1, 1)};
}

// Type 3: regular panels d, a lower node under the middle of each.
TrussNodes type3Nodes(const TrussInput& in, double d)
{
    const int n = in.PanelCount;
    const double L = in.Span;
    TrussNodes nodes;
    nodes.upper.reserve(n + 1);
    nodes.lower.reserve(n);
    for (int k = 0; k <= n; ++k)
        nodes.upper.push_back({k == n ? L : k * d, in.Height});
    for (int k = 0; k < n; ++k)
        nodes.lower.push_back({k * d + d / 2, 0.0});
    return nodes;
}

// Type 4: a lower node under every second inner upper node.
TrussNodes type4Nodes(const ChordedGeometry& g)
{
    return {endPanelUpperChord(g), lowerNodesFromEndPanel(g, g.n / 2, 2)};
}

} // namespace solver

TrussNodes trussNodes(const TrussInput& input)
{
    switch (input.TrussType) {
    case 1: return solver::type1Nodes(solver::chordedGeometry(input));
    case 2: return solver::type2Nodes(solver::chordedGeometry(input));
    case 3: return solver::type3Nodes(input, solver::latticePanel(input));
    case 4: return solver::type4Nodes(solver::chordedGeometry(input));
    default: raise(ErrNo::InvalidCall);
    }
}

} // namespace pellidor
