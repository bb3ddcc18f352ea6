// How each truss type lays out its chords, and where its nodes stand: the
// one geometry the solvers, the checks and the scheme drawings take.
#include "jointsolution.h"

namespace pellidor {

double ChordLayout::longestPanel() const
{
    return endPanels ? MaxOfTwo(panel, endPanel) : panel;
}

double ChordLayout::longestTwoPanels() const
{
    if (endPanels)
        return longestPanel() + panel;
    return panels > 1 ? 2 * panel : panel;
}

double TrussLayout::nodeX(const ChordLayout& chord, int k) const
{
    if (k == 0)
        return chord.start;
    if (chord.toRightSupport && k == chord.panels)
        return span;
    if (chord.endPanels)
        return chord.start + chord.endPanel + (k - 1) * chord.panel;
    return chord.start + k * chord.panel;
}

namespace {

// An upper chord from support to support: n panels, the end ones a0 where
// the type has end panels of their own.
ChordLayout upperChord(int n, bool endPanels, double a0, double d)
{
    return {0.0, n, endPanels, endPanels ? a0 : d, d, true};
}

// A lower chord of equal panels between two inner nodes.
ChordLayout innerLowerChord(double start, int panels, double panel)
{
    return {start, panels, false, panel, panel, false};
}

} // namespace

std::optional<TrussLayout> trussLayout(int trussType, int n, double span, double a0, double d)
{
    const ChordLayout withEndPanels = upperChord(n, true, a0, d);
    switch (trussType) {
    // A lower node under every upper node.
    case 1: return TrussLayout{span, withEndPanels, withEndPanels};
    // A lower node under every inner upper node.
    case 2: return TrussLayout{span, withEndPanels, innerLowerChord(a0, n - 2, d)};
    // A lower node under the middle of every upper panel.
    case 3: return TrussLayout{span, upperChord(n, false, a0, d), innerLowerChord(d / 2, n - 1, d)};
    // A lower node under every second inner upper node.
    case 4: return TrussLayout{span, withEndPanels, innerLowerChord(a0, n / 2 - 1, 2 * d)};
    default: return std::nullopt;
    }
}

namespace solver {

TrussLayout chordedLayout(int trussType, const ChordedGeometry& g)
{
    return *trussLayout(trussType, g.n, g.L, g.a0, g.d);
}

TrussLayout latticeLayout(const TrussInput& in, double d)
{
    return *trussLayout(3, in.PanelCount, in.Span, in.SupportPanelLength, d);
}

TrussNodes nodesOf(const TrussLayout& layout, double height)
{
    const auto chordNodes = [&](const ChordLayout& chord, double y) {
        std::vector<TrussNode> nodes;
        nodes.reserve(static_cast<std::size_t>(chord.panels) + 1);
        for (int k = 0; k <= chord.panels; ++k)
            nodes.push_back({layout.nodeX(chord, k), y});
        return nodes;
    };
    return {chordNodes(layout.upper, height), chordNodes(layout.lower, 0.0)};
}

} // namespace solver

TrussNodes trussNodes(const TrussInput& input)
{
    const int type = input.TrussType;
    if (!isOfferedTrussType(type))
        raise(ErrNo::InvalidCall);
    const TrussLayout layout = takesEndPanelLength(type)
                                   ? solver::chordedLayout(type, solver::chordedGeometry(input))
                                   : solver::latticeLayout(input, solver::latticePanel(input));
    return solver::nodesOf(layout, input.Height);
}

} // namespace pellidor
