// The node positions of each truss type, and that they are the lever arms
// the solvers take their reactions from.
#include "engine.h"
#include "raised_error.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellidor;
using pellidor::test::trussInput;

namespace {

std::vector<double> xs(const std::vector<TrussNode>& nodes)
{
    std::vector<double> x;
    for (const TrussNode& node : nodes)
        x.push_back(node.x);
    return x;
}

struct NodesCase {
    int type, n;
    double span, height, endPanel;
    std::vector<double> upperX, lowerX;
};

const NodesCase kNodeCases[] = {
    // d = (12 - 2 * 2) / 2 = 4; a lower node under every upper node.
    {1, 4, 12, 2, 2, {0, 2, 6, 10, 12}, {0, 2, 6, 10, 12}},
    // d = (18 - 2 * 1.5) / 4 = 3.75; lower nodes under the inner upper nodes.
    {2, 6, 18, 1.5, 1.5, {0, 1.5, 5.25, 9, 12.75, 16.5, 18}, {1.5, 5.25, 9, 12.75, 16.5}},
    // d = 9 / 3 = 3, the end panel length not taken; lower nodes at mid-panel.
    {3, 3, 9, 1, 5, {0, 3, 6, 9}, {1.5, 4.5, 7.5}},
    // d = (24 - 2 * 3) / 6 = 3; lower nodes under every second inner node.
    {4, 8, 24, 2, 3, {0, 3, 6, 9, 12, 15, 18, 21, 24}, {3, 9, 15, 21}},
};

struct RefusedCase {
    int type, n;
    ErrNo error;
};

const RefusedCase kRefusedCases[] = {
    {5, 8, ErrNo::InvalidCall},          {0, 8, ErrNo::InvalidCall},
    {1, 5, ErrNo::SubscriptOutOfRange},  {4, 32, ErrNo::SubscriptOutOfRange},
    {2, 2, ErrNo::DivisionByZero},       {3, 1, ErrNo::SubscriptOutOfRange},
    {3, 0, ErrNo::DivisionByZero},       {3, 31, ErrNo::SubscriptOutOfRange},
};

} // namespace

TEST(TrussNodes, StandWhereEachTypePutsThem)
{
    for (const NodesCase& c : kNodeCases) {
        const TrussNodes nodes = trussNodes(trussInput(c.type, c.n, c.span, c.height, c.endPanel));
        EXPECT_EQ(xs(nodes.upper), c.upperX) << "type " << c.type;
        EXPECT_EQ(xs(nodes.lower), c.lowerX) << "type " << c.type;
        for (const TrussNode& node : nodes.upper)
            EXPECT_EQ(node.y, c.height) << "type " << c.type;
        for (const TrussNode& node : nodes.lower)
            EXPECT_EQ(node.y, 0.0) << "type " << c.type;
    }
}

TEST(TrussNodes, RefuseWhatTheSolversRefuse)
{
    for (const RefusedCase& c : kRefusedCases) {
        EXPECT_EQ(test::errorOf([&] { trussNodes(trussInput(c.type, c.n, 24, 2, 3)); }),
                  static_cast<int>(c.error))
            << "type " << c.type << ", " << c.n << " panels";
    }
}

// Every node of every type and offered panel count has its load: as many
// nodes on each chord as the solver reads loads.
TEST(TrussNodes, OneForEveryNodeLoad)
{
    for (int type : test::kOfferedTrussTypes) {
        for (int n : test::offeredCounts(type)) {
            const TrussInput empty = trussInput(type, n, 23.7, 2.1, 2.9);
            const TrussNodes nodes = trussNodes(empty);
            EXPECT_EQ(nodes.upper.size(), empty.Pup.size()) << type << "/" << n;
            EXPECT_EQ(nodes.lower.size(), empty.Pdwn.size()) << type << "/" << n;
        }
    }
}

// A unit load at one node gives Rb = x / L when the solver's lever arm is
// that node's x: every node of the trusses whose positions are written out
// above, one of each type.
TEST(TrussNodes, AreTheSolversLeverArms)
{
    SilentSink sink;
    for (const NodesCase& c : kNodeCases) {
        const TrussInput empty = trussInput(c.type, c.n, c.span, c.height, c.endPanel);
        ASSERT_EQ(empty.Pup.size(), c.upperX.size()) << "type " << c.type;
        ASSERT_EQ(empty.Pdwn.size(), c.lowerX.size()) << "type " << c.type;
        using Loads = std::vector<double> TrussInput::*;
        const auto expectLeverArms = [&](Loads loads, const std::vector<double>& xs,
                                         const char* chord) {
            for (std::size_t k = 0; k < xs.size(); ++k) {
                TrussInput in = empty;
                (in.*loads)[k] = 1.0;
                const TrussResult r = CalcNorvex(in, sink);
                EXPECT_NEAR(r.Rb, xs[k] / c.span, 1e-12)
                    << "type " << c.type << ", " << chord << " node " << k;
                EXPECT_NEAR(r.Ra, 1.0 - xs[k] / c.span, 1e-12)
                    << "type " << c.type << ", " << chord << " node " << k;
            }
        };
        expectLeverArms(&TrussInput::Pup, c.upperX, "upper");
        expectLeverArms(&TrussInput::Pdwn, c.lowerX, "lower");
    }
}
