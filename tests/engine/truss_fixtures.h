// Small builders and comparisons shared by the engine tests.
#pragma once

#include "engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellidor::test {

// The types the window offers, each with a solver of its own.
inline constexpr int kOfferedTrussTypes[] = {1, 2, 3, 4};

// The panel counts the engine offers a type with, smallest first.
inline std::vector<int> offeredCounts(int type)
{
    std::vector<int> counts;
    const PanelCountRange range = offeredPanelCounts(type);
    for (int n = range.First; n <= range.Last; n += range.Step)
        counts.push_back(n);
    return counts;
}

// A truss with all loads zero, its load arrays sized as the solver reads them.
inline TrussInput trussInput(int type, int n, double span, double height, double supportPanel)
{
    TrussInput in;
    in.TrussType = type;
    in.PanelCount = n;
    in.Span = span;
    in.Height = height;
    in.SupportPanelLength = supportPanel;
    const LoadArraySizes sizes = loadArraySizes(type, n);
    in.Pup.assign(sizes.Pup, 0.0);
    in.Qup.assign(sizes.Qup, 0.0);
    in.Pdwn.assign(sizes.Pdwn, 0.0);
    in.Qdwn.assign(sizes.Qdwn, 0.0);
    return in;
}

struct SolvedTruss {
    TrussInput input;
    TrussResult result;
};

// The worked truss n = 8, L = 24, H = 2, a0 = 3 with 1 t at every upper node.
inline SolvedTruss workedTruss(int type)
{
    TrussInput in = trussInput(type, 8, 24, 2, 3);
    in.Pup.assign(in.Pup.size(), 1.0);
    SilentSink sink;
    TrussResult r = CalcNorvex(in, sink);
    return {in, r};
}

inline void expectValues(const std::vector<double>& actual, const std::vector<double>& expected,
                         double tolerance, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " element " << i + 1;
}

inline bool isZeroResult(const TrussResult& r)
{
    return r.NodeCount == 0 && r.Forces.size() == 0 && r.UpperNodeLoads.empty() &&
           r.LowerNodeLoads.empty() && r.UpperChordForces.empty() && r.LowerChordForces.empty() &&
           r.DiagonalForces.empty() && r.VerticalForces.empty() && !r.EquilibriumOk && r.Ra == 0 &&
           r.Rb == 0 && r.Alpha == 0 && r.Beta == 0 && r.PanelLength == 0 &&
           r.SupportDiagonalLength == 0 && r.DiagonalLength == 0 && r.UpperChordTotalLength == 0 &&
           r.LowerChordTotalLength == 0 && r.SupportDiagonalsTotalLength == 0 &&
           r.DiagonalsTotalLength == 0 && r.VerticalsTotalLength == 0;
}

} // namespace pellidor::test
