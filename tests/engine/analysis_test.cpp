// The analysis run of the default truss: the own-weight step against a hand
// computation, its replacement, and a step that cannot divide.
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

TEST_F(AnalysisRun, AnOwnWeightStepThatCannotDivideLeavesTheLoadsAsTheyWere)
{
    // A truss type without a solver: both chord lengths are 0.
    design.MainInput.TrussType = 5;
    for (const bool added : {false, true}) {
        design.OwnWeight.Added = added;
        design.OwnWeight.Load = added ? 0.25 : 0.0;
        const Design before = design;
        EXPECT_THROW(run(true), RunError);
        EXPECT_EQ(design.MainInput.Qup, before.MainInput.Qup);
        EXPECT_EQ(design.MainInput.Qdwn, before.MainInput.Qdwn);
        EXPECT_EQ(design.OwnWeight.Added, added);
        EXPECT_EQ(design.OwnWeight.Load, before.OwnWeight.Load);
        EXPECT_EQ(redraws, 0);
    }
}

} // namespace
