// The analysis run of the default truss beside its hand computation: the
// fixture of the analysis tests and of the tests of the texts shown from it.
#pragma once

#include "analysis.h"
#include "designfixtures.h"
#include "recording_sink.h"
#include "referencetruss.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellidor::fixtures {

class AnalysisRun : public ::testing::Test {
protected:
    static constexpr int kSize = 7; // leg 10 cm

    OwnWeightStep run(bool ownWeight)
    {
        design.Switches.OwnWeight = ownWeight;
        return RunTrussAnalysis(design, defaultSteel(), messages, [this] { ++redraws; });
    }

    // The hand computation of the same truss under the given panel loads.
    reference::Forces handForces(double upperQ, double lowerQ) const
    {
        return reference::solve(geometry,
                                reference::nodeLoads(geometry, std::vector<double>(10, upperQ)),
                                reference::nodeLoads(geometry, std::vector<double>(10, lowerQ)));
    }

    double handMass(double area) const
    {
        const reference::GroupLengths l = reference::lengths(geometry);
        return area * (l.upper + l.lower + l.diagonals + l.supportDiagonals + l.verticals) *
               7.85 / 10000.0;
    }

    double handOwnWeight(double area) const
    {
        const reference::GroupLengths l = reference::lengths(geometry);
        return std::round(handMass(area) / (l.upper + l.lower) * 10000.0) / 10000.0;
    }

    ProfileFamilyList families{angleFamily(20)};
    Design design = defaultTruss(uniformSections(families, 1, kSize));
    reference::Geometry geometry;
    test::RecordingSink messages;
    int redraws = 0;
};

} // namespace pellidor::fixtures
