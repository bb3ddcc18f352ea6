// The largest chord deflection by the unit-load method.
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

TEST(CalcMaxProgib, IsNeverBelowTheZeroOfTheSupportNodes)
{
    // Upward loads lift every inner node; the supports of types 2 and 4 stay at 0.
    for (int type : {2, 4}) {
        TrussInput in = trussInput(type, 8, 24, 2, 3);
        in.Pup.assign(in.Pup.size(), -1.0);
        SilentSink sink;
        const TrussResult r = CalcNorvex(in, sink);
        EXPECT_EQ(CalcMaxProgib(in, r, withAreas(10, 10, 10, 10, 10), true, 210000), 0.0) << type;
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
