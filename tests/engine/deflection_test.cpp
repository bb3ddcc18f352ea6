// The chord deflection by the unit-load method: the node value of the
// largest size, with its sign.
#include "engine.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

using namespace pellidor;
using test::trussInput;

namespace {

CheckResult withAreas(double upper, double lower, double verticals, double diagonals, double supportDiagonals)
{
    CheckResult c;
    c.UpperChord.Section.A = upper;
    c.LowerChord.Section.A = lower;
    c.Verticals.Section.A = verticals;
    c.Diagonals.Section.A = diagonals;
    c.SupportDiagonals.Section.A = supportDiagonals;
    return c;
}


} // namespace

TEST(CalcMaxProgib, MatchesTheWorkedType4Example)
{
    const auto [in, r] = test::workedTruss(4);
    const CheckResult areas = withAreas(10, 10, 10, 10, 10);
    EXPECT_NEAR(CalcMaxProgib(in, r, areas, true, 210000), 0.03843, 5e-6);
    EXPECT_NEAR(CalcMaxProgib(in, r, areas, false, 210000), 0.03564, 5e-6);
}

TEST(CalcMaxProgib, GivesZeroWhenAnAreaOrTheModulusIsZero)
{
    const auto [in, r] = test::workedTruss(4);
    const struct {
        CheckResult areas;
        double E;
    } cases[] = {
        {withAreas(10, 10, 10, 10, 10), 0},  {withAreas(0, 10, 10, 10, 10), 210000},
        {withAreas(10, 10, 0, 10, 10), 210000}, {withAreas(10, 10, 10, 10, 0), 210000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcMaxProgib(in, r, c.areas, true, c.E), 0.0);
        EXPECT_EQ(CalcMaxProgib(in, r, c.areas, false, c.E), 0.0);
    }
}

namespace {

// The chord's deflection for the upper-node loads, by the upper (true) or
// lower chord, every group of area 10 cm².
double deflectionUnder(int type, const std::vector<double>& upperNodeLoads, bool upperChord)
{
    TrussInput in = trussInput(type, 8, 24, 2, 3);
    in.Pup = upperNodeLoads;
    SilentSink sink;
    const TrussResult r = CalcNorvex(in, sink);
    return CalcMaxProgib(in, r, withAreas(10, 10, 10, 10, 10), upperChord, 210000);
}

std::vector<double> upperNodeLoads(int type, double value)
{
    return std::vector<double>(trussInput(type, 8, 24, 2, 3).Pup.size(), value);
}

} // namespace

TEST(CalcMaxProgib, AnUpliftGivesTheRiseWithItsSign)
{
    // Upward loads lift every inner node by as much as the same loads
    // downward make it sag; the supports of types 2 and 4 stay at 0.
    for (int type : test::kOfferedTrussTypes)
        for (bool upperChord : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (upperChord ? " upper" : " lower"));
            const double sag = deflectionUnder(type, upperNodeLoads(type, 1.0), upperChord);
            const double rise = deflectionUnder(type, upperNodeLoads(type, -1.0), upperChord);
            EXPECT_GT(sag, 0.01);
            EXPECT_NEAR(rise, -sag, 1e-12);
        }
}

TEST(CalcMaxProgib, TheNodeOfTheLargestSizeWinsWhicheverWayItMoves)
{
    // A small load down near the left support and a large one up near the
    // right: some nodes sag, more rise; turning the loads over turns the
    // deflection over.
    for (int type : test::kOfferedTrussTypes)
        for (bool upperChord : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (upperChord ? " upper" : " lower"));
            std::vector<double> loads = upperNodeLoads(type, 0.0);
            loads[2] = 1.0;
            loads[loads.size() - 3] = -3.0;
            const double mixed = deflectionUnder(type, loads, upperChord);
            for (double& load : loads)
                load = -load;
            EXPECT_LT(mixed, -0.01);
            EXPECT_NEAR(deflectionUnder(type, loads, upperChord), -mixed, 1e-12);
        }
}

TEST(CalcMaxProgib, GivesZeroForAnUnsolvedTruss)
{
    const TrussInput in = trussInput(5, 8, 24, 2, 3);
    EXPECT_EQ(CalcMaxProgib(in, TrussResult{}, withAreas(10, 10, 10, 10, 10), true, 210000), 0.0);
    EXPECT_EQ(CalcMaxProgib(in, TrussResult{}, withAreas(10, 10, 10, 10, 10), false, 210000), 0.0);
}

TEST(CalcMaxProgib, GivesZeroForAPanelCountNoSolverTakes)
{
    auto [in, r] = test::workedTruss(4);
    for (int n : {1 << 30, 32, -8}) {
        in.PanelCount = n;
        EXPECT_EQ(CalcMaxProgib(in, r, withAreas(10, 10, 10, 10, 10), true, 210000), 0.0) << n;
    }
}
