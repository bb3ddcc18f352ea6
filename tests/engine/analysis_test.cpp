// The analysis run of the default truss: the own-weight step against a hand
// computation, its replacement, and a step without a mass to spread.
#include "analysisrun.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::fixtures;

namespace {

TEST_F(AnalysisRun, OwnWeightIsAddedOnceAndKeptWhileTheMassStays)
{
    EXPECT_EQ(run(true), OwnWeightStep::Added);
    const double q = handOwnWeight(angle(10.0).A);
    ASSERT_GT(q, 0.0);
    EXPECT_TRUE(design.OwnWeight.Added);
    EXPECT_EQ(design.OwnWeight.Load, q);
    // Ten panels on each chord: 1 t/m and q above, q below.
    EXPECT_EQ(design.MainInput.Qup, std::vector<double>(10, 1.0 + q));
    EXPECT_EQ(design.MainInput.Qdwn, std::vector<double>(10, q));
    EXPECT_EQ(design.MainInput.Pup, std::vector<double>(11, 0.0));
    EXPECT_EQ(design.MainInput.Pdwn, std::vector<double>(11, 0.0));
    EXPECT_EQ(redraws, 1);
    EXPECT_NEAR(design.MainResult.Ra, handForces(1.0 + q, q).ra, 1e-9);

    const std::vector<double> qup = design.MainInput.Qup;
    EXPECT_EQ(run(true), OwnWeightStep::Kept);
    EXPECT_EQ(design.MainInput.Qup, qup);
    EXPECT_EQ(redraws, 1);
}

TEST_F(AnalysisRun, OwnWeightIsReplacedWhenTheMassChanges)
{
    run(true);
    design.Sections = uniformSections(families, 1, 12);
    EXPECT_EQ(run(true), OwnWeightStep::Replaced);
    const double q = handOwnWeight(angle(15.0).A);
    EXPECT_EQ(design.OwnWeight.Load, q);
    ASSERT_EQ(design.MainInput.Qup.size(), 10u);
    ASSERT_EQ(design.MainInput.Qdwn.size(), 10u);
    for (double load : design.MainInput.Qup)
        EXPECT_NEAR(load, 1.0 + q, 1e-12);
    for (double load : design.MainInput.Qdwn)
        EXPECT_NEAR(load, q, 1e-12);
    EXPECT_EQ(redraws, 2);
    EXPECT_NEAR(design.MainResult.Ra, handForces(1.0 + q, q).ra, 1e-9);
}

TEST_F(AnalysisRun, OwnWeightOffLeavesThePanelLoads)
{
    design.OwnWeight.Added = true;
    design.OwnWeight.Load = 0.5;
    EXPECT_EQ(run(false), OwnWeightStep::Off);
    EXPECT_EQ(design.MainInput.Qup, std::vector<double>(10, 1.0));
    EXPECT_EQ(design.OwnWeight.Load, 0.5);
    EXPECT_EQ(redraws, 0);
}

// Where the member checks end in an error there is no mass to spread: the
// panel loads and the own-weight state stay as they were, an own weight
// added before included, and nothing is solved again.
TEST_F(AnalysisRun, WithoutAMassTheOwnWeightStepChangesNothing)
{
    const struct {
        const char* name;
        void (*spoil)(Design&);
    } failures[] = {
        {"a truss type without a solver", [](Design& d) { d.MainInput.TrussType = 5; }},
        {"diagonals of a profile without area",
         [](Design& d) { d.Sections.Diagonals.Profile.A = 0.0; }},
    };
    for (const auto& failure : failures) {
        for (const bool added : {false, true}) {
            SCOPED_TRACE(testing::Message() << failure.name << (added ? ", added before" : ""));
            design = defaultTruss(uniformSections(families, 1, kSize));
            failure.spoil(design);
            if (added) {
                design.OwnWeight = {true, 0.25};
                for (std::vector<double>* loads : {&design.MainInput.Qup, &design.MainInput.Qdwn})
                    for (double& load : *loads)
                        load += 0.25;
            }
            const Design before = design;
            redraws = 0;
            EXPECT_EQ(run(true), OwnWeightStep::NoMass);
            EXPECT_FALSE(design.MainChecks.Succeeded);
            EXPECT_EQ(design.MainInput.Qup, before.MainInput.Qup);
            EXPECT_EQ(design.MainInput.Qdwn, before.MainInput.Qdwn);
            EXPECT_EQ(design.OwnWeight.Added, added);
            EXPECT_EQ(design.OwnWeight.Load, before.OwnWeight.Load);
            EXPECT_EQ(redraws, 0);
        }
    }
}

TEST(OwnWeightPerMetre, DividesByBothChordsAndCannotDivideByNoChord)
{
    TrussResult result;
    result.UpperChordTotalLength = 20.0;
    result.LowerChordTotalLength = 10.0;
    EXPECT_EQ(OwnWeightPerMetre(1.23456, result), 0.0412);
    EXPECT_THROW(OwnWeightPerMetre(1.0, TrussResult{}), RunError);
}

} // namespace
