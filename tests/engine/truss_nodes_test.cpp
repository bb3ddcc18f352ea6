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

// A unit load at one node gives Rb = x / L exactly when the solver's lever
// arm is that node's x: over every type, offered panel count and node.
TEST(TrussNodes, AreTheSolversLeverArms)
{
    SilentSink sink;
    for (int type : test::kOfferedTrussTypes) {
        for (int n : test::offeredCounts(type)) {
            const TrussInput empty = trussInput(type, n, 23.7, 2.1, 2.9);
            const TrussNodes nodes = trussNodes(empty);
            ASSERT_EQ(nodes.upper.size(), empty.Pup.size()) << type << "/" << n;
            ASSERT_EQ(nodes.lower.size(), empty.Pdwn.size()) << type << "/" << n;
            using Loads = std::vector<double> TrussInput::*;
            const auto expectLeverArm = [&](Loads loads, const TrussNode& node, std::size_t k) {
                TrussInput in = empty;
                (in.*loads)[k] = 1.0;
                EXPECT_EQ(CalcNorvex(in, sink).Rb, node.x / in.Span)
                    << type << "/" << n << " node " << k;
            };
            for (std::size_t k = 0; k < nodes.upper.size(); ++k)
                expectLeverArm(&TrussInput::Pup, nodes.upper[k], k);
            for (std::size_t k = 0; k < nodes.lower.size(); ++k)
                expectLeverArm(&TrussInput::Pdwn, nodes.lower[k], k);
        }
    }
}
