// The support reactions of the user's loads alone, when the analysis run has
// put the truss's own weight into every panel load.
#include "engine.h"
#include "recording_sink.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

using namespace pellidor;
using test::RecordingSink;
using test::trussInput;

namespace {

// Loads as a user enters them: points on both chords, panels of the upper one.
TrussInput userTruss(int type, int n)
{
    TrussInput in = trussInput(type, n, 24, 2, 3);
    in.Qup.assign(in.Qup.size(), 1.0);
    in.Pup[1] = 2.5;
    if (!in.Pdwn.empty())
        in.Pdwn.back() = 0.75;
    return in;
}

TrussInput withOwnWeight(TrussInput in, double q)
{
    for (std::vector<double>* loads : {&in.Qup, &in.Qdwn})
        for (double& load : *loads)
            load = q + load;
    return in;
}

} // namespace

TEST(ReactionsOfUserLoads, LeaveOutTheOwnWeightThatTheLoadsCarry)
{
    const struct {
        int type, n;
    } trusses[] = {{1, 4}, {1, 10}, {2, 8}, {3, 2}, {3, 7}, {4, 12}, {4, 30}};
    for (const auto& t : trusses) {
        SCOPED_TRACE(testing::Message() << "type " << t.type << ", n = " << t.n);
        RecordingSink sink;
        const TrussInput user = userTruss(t.type, t.n);
        const TrussResult alone = CalcNorvex(user, sink);
        const double q = 0.0412;
        const TrussInput loaded = withOwnWeight(user, q);
        const TrussResult solved = CalcNorvex(loaded, sink);
        ASSERT_TRUE(sink.shown.empty());

        const SupportReactions without = reactionsOfUserLoads(loaded, solved, {true, q});
        EXPECT_NEAR(without.Ra, alone.Ra, 1e-12);
        EXPECT_NEAR(without.Rb, alone.Rb, 1e-12);
        EXPECT_GT(solved.Ra - without.Ra, 0.01); // the own weight was in them

        const SupportReactions solvedOnes = reactionsOfUserLoads(loaded, solved, {false, 0.0});
        EXPECT_EQ(solvedOnes.Ra, solved.Ra);
        EXPECT_EQ(solvedOnes.Rb, solved.Rb);
    }
}

// 1 t/m over the 20 m of the default truss with the own weight of a small
// section in the loads: exactly the 10 t of each support.
TEST(ReactionsOfUserLoads, AreExactlyThoseOfTheUsersLoads)
{
    TrussInput in = trussInput(1, 10, 20, 1.5, 2);
    in.Qup.assign(in.Qup.size(), 1.0);
    const double q = 0.0371;
    in = withOwnWeight(in, q);
    RecordingSink sink;
    const SupportReactions r = reactionsOfUserLoads(in, CalcNorvex(in, sink), {true, q});
    EXPECT_EQ(formatFixed(r.Ra, 4), "10,0000");
    EXPECT_EQ(formatFixed(r.Rb, 4), "10,0000");
    EXPECT_NEAR(r.Ra, 10.0, 1e-12);
}

// The rows "without" and "with" the truss's mass: half the mass onto each
// solved reaction, unless the solved loads carry the own weight already.
// After a failed check there is no mass and no row "with" it.
TEST(ReactionsWithoutAndWithMass, AddHalfTheMassOnlyWhenTheLoadsDoNotCarryIt)
{
    TrussResult result;
    result.Ra = 7.0;
    result.Rb = 3.0;
    const SupportReactions userLoads{6.75, 2.75};
    CheckResult checked;
    checked.Mass = 0.5;
    checked.Succeeded = true;
    const CheckResult failed; // the zero record a failed check hands back
    const struct {
        const char* name;
        const CheckResult& checks;
        bool ownWeightInLoads;
        SupportReactions without;
        std::optional<double> mass;
        std::optional<SupportReactions> with;
    } cases[] = {
        {"own weight not in the loads", checked, false, {7.0, 3.0}, 0.5, SupportReactions{7.25, 3.25}},
        {"own weight in the loads", checked, true, {6.75, 2.75}, 0.5, SupportReactions{7.0, 3.0}},
        {"failed check", failed, false, {7.0, 3.0}, std::nullopt, std::nullopt},
        {"failed check, own weight in the loads", failed, true, {6.75, 2.75}, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReactionsAndMass r =
            reactionsWithoutAndWithMass(result, c.checks, c.ownWeightInLoads, userLoads);
        EXPECT_EQ(r.Without.Ra, c.without.Ra);
        EXPECT_EQ(r.Without.Rb, c.without.Rb);
        ASSERT_EQ(r.WithMass.has_value(), c.mass.has_value());
        ASSERT_EQ(r.WithMass.has_value(), c.with.has_value());
        if (c.with) {
            EXPECT_EQ(r.WithMass->Mass, c.mass);
            EXPECT_EQ(r.WithMass->With.Ra, c.with->Ra);
            EXPECT_EQ(r.WithMass->With.Rb, c.with->Rb);
        }
    }
}
