// The members of both schemes of every truss type and offered panel count
// join the nodes the engine puts the truss on: chords panel by panel,
// diagonals and posts from an upper to a lower node, every node reached.
#include "cadfixtures.h"

#include <algorithm>
#include <cmath>

namespace pellidor::cadtest {
namespace {

// Coordinates are compared in drawing millimetres, so two points within a millionth of a
// millimetre count as the same node.
constexpr double kTol = 1e-6; // mm

struct Geometry {
    // All three are in metres: span and height are scaled by 1000 below, and endPanel is passed to
    // reportedTruss as the end panel length.
    double span, height, endPanel;
};

// Whole millimetres, and panels no binary fraction holds.
const Geometry kGeometries[] = {{20, 1.5, 2}, {23.7, 2.1, 2.9}};

// The index of the node at x, or -1.
int nodeAt(const std::vector<double>& xs, double x)
{
    // Linear search that returns the first node within kTol, so a drawn x that rounds slightly off
    // the engine's node still matches it.
    const auto it = std::find_if(xs.begin(), xs.end(),
                                 [x](double node) { return std::abs(node - x) < kTol; });
    return it == xs.end() ? -1 : static_cast<int>(it - xs.begin());
}

std::vector<double> millimetres(const std::vector<TrussNode>& nodes)
{
    std::vector<double> xs;
    for (const TrussNode& node : nodes)
        xs.push_back(node.x * 1000);
    return xs;
}

struct Tally {
    // The panel tallies have one slot per gap between neighbouring nodes, and the reach tallies
    // have one slot per node.
    std::vector<int> upperPanels, lowerPanels, upperReached, lowerReached;
    int diagonals = 0, posts = 0;
};

// Sorts one member line by where its ends stand; a line that is no member
// (the reaction arrows) touches neither chord at both ends.
void tallyMember(const AcadLine& line, const std::vector<double>& upper,
                 const std::vector<double>& lower, double top, double low, Tally& t,
                 const std::string& where)
{
    const auto onChord = [](const Point3& p, double y) { return std::abs(p.y - y) < kTol; };
    Point3 a = line.StartPoint(), b = line.EndPoint();
    const bool bothTop = onChord(a, top) && onChord(b, top);
    const bool bothLow = onChord(a, low) && onChord(b, low);
    if (bothTop || bothLow) {
        const std::vector<double>& xs = bothTop ? upper : lower;
        // A chord member must run left to right from node i to node i + 1, so a reversed or
        // panel-skipping line fails here.
        const int i = nodeAt(xs, a.x), j = nodeAt(xs, b.x);
        // A failing ASSERT returns only from this function, so the test still goes on to check the
        // tallies.
        ASSERT_TRUE(i >= 0 && j == i + 1) << where << ": a chord member from x = " << a.x
                                          << " to " << b.x << " joins no neighbouring nodes";
        ++(bothTop ? t.upperPanels : t.lowerPanels)[static_cast<std::size_t>(i)];
        ++(bothTop ? t.upperReached : t.lowerReached)[static_cast<std::size_t>(i)];
        ++(bothTop ? t.upperReached : t.lowerReached)[static_cast<std::size_t>(j)];
        return;
    }
    // This puts the upper end first, so lines drawn bottom-up are tallied the same way as lines
    // drawn top-down.
    if (onChord(a, low))
        std::swap(a, b);
    // A line not running from the upper chord to the lower one, such as a reaction arrow, is left
    // out of every tally.
    if (!onChord(a, top) || !onChord(b, low))
        return;
    const int i = nodeAt(upper, a.x), j = nodeAt(lower, b.x);
    ASSERT_TRUE(i >= 0 && j >= 0) << where << ": a member from x = " << a.x << " to " << b.x
                                  << " misses the engine's nodes";
    ++t.upperReached[static_cast<std::size_t>(i)];
    ++t.lowerReached[static_cast<std::size_t>(j)];
    // A member whose ends share an x is a post; any other is a diagonal.
    ++(std::abs(a.x - b.x) < kTol ? t.posts : t.diagonals);
}

class SchemeNodesTest : public CadTest {};

TEST_F(SchemeNodesTest, EveryMemberJoinsTheEnginesNodes)
{
    for (int type = 1; type <= 4; ++type) {
        const PanelCountRange range = offeredPanelCounts(type);
        for (int n = range.First; n <= range.Last; n += range.Step)
            for (const Geometry& g : kGeometries) {
                const ReportCopies c = reportedTruss({type, g.span, g.height, g.endPanel, n});
                const TrussNodes nodes = trussNodes(c.ReportInput);
                const std::vector<double> upper = millimetres(nodes.upper);
                const std::vector<double> lower = millimetres(nodes.lower);
                const double H = g.height * 1000;
                const struct {
                    const char* name;
                    double top;
                } schemes[] = {{"force scheme", H}, {"geometry scheme", H * 4 + 8 * (0.1 * H)}};
                for (const auto& scheme : schemes) {
                    // Each scheme gets its own drawing, so its lines are tallied apart from the
                    // other scheme's.
                    const ObjRef<AcadDocument> doc = setUpDrawing();
                    // The scheme is picked by its top: only the force scheme's top equals H.
                    if (scheme.top == H)
                        DrawForceScheme(c.ReportInput, c.ReportResult, doc->ModelSpace());
                    else
                        DrawGeometryScheme(c.ReportInput, c.ReportResult, c.ReportSections,
                                           doc->ModelSpace());
                    const std::string where = "type " + std::to_string(type) + ", n = " +
                                              std::to_string(n) + ", span " +
                                              std::to_string(g.span) + ", " + scheme.name;
                    Tally t{std::vector<int>(upper.size() - 1), std::vector<int>(lower.size() - 1),
                            std::vector<int>(upper.size()), std::vector<int>(lower.size())};
                    // Only LINE entities are tallied; dimensions and texts never reach
                    // tallyMember.
                    for (const auto& e : doc->entities())
                        if (const auto* line = dynamic_cast<const AcadLine*>(e.get()))
                            tallyMember(*line, upper, lower, scheme.top, scheme.top - H, t, where);
                    const TrussResult& r = c.ReportResult;
                    // Every panel must be drawn exactly once, so both a missing and a doubled
                    // chord member fail.
                    EXPECT_EQ(t.upperPanels, std::vector<int>(upper.size() - 1, 1)) << where;
                    EXPECT_EQ(t.lowerPanels, std::vector<int>(lower.size() - 1, 1)) << where;
                    // Every node must be an end of at least one member.
                    EXPECT_EQ(std::count(t.upperReached.begin(), t.upperReached.end(), 0), 0)
                        << where;
                    EXPECT_EQ(std::count(t.lowerReached.begin(), t.lowerReached.end(), 0), 0)
                        << where;
                    EXPECT_EQ(t.diagonals, static_cast<int>(r.DiagonalForces.size())) << where;
                    // Posts are expected only where the type has verticals; otherwise any upright
                    // member is a failure.
                    const int posts =
                        hasVerticals(type) ? static_cast<int>(r.VerticalForces.size()) : 0;
                    EXPECT_EQ(t.posts, posts) << where;
                    EXPECT_TRUE(messages.shown.empty()) << where;
                    doc->Close();
                }
            }
    }
}

} // namespace
} // namespace pellidor::cadtest
