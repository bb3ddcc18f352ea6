// The rules that follow from a truss type, which the window, the commands and
// the checks all take from the engine.
#include "engine.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace pellidor;
using test::kOfferedTrussTypes;
using test::offeredCounts;

TEST(TrussTypes, OfferedPanelCounts)
{
    EXPECT_EQ(offeredCounts(3).size(), 29u);
    EXPECT_EQ(offeredCounts(3).front(), 2);
    for (int type : {1, 2, 4}) {
        EXPECT_EQ(offeredCounts(type).size(), 14u) << type;
        EXPECT_EQ(offeredCounts(type).front(), 4) << type;
        EXPECT_EQ(offeredCounts(type).back(), 30) << type;
    }
    for (int type : kOfferedTrussTypes)
        for (int n = 0; n <= 40; ++n) {
            const std::vector<int> offered = offeredCounts(type);
            const bool listed = std::find(offered.begin(), offered.end(), n) != offered.end();
            EXPECT_EQ(isOfferedPanelCount(type, n), listed) << type << "/" << n;
        }
    EXPECT_TRUE(isOfferedPanelCount(3, 29));
    EXPECT_FALSE(isOfferedPanelCount(3, 31));
    EXPECT_FALSE(isOfferedPanelCount(2, 2));
    EXPECT_FALSE(isOfferedPanelCount(1, 11));
    EXPECT_FALSE(isOfferedPanelCount(1, 32));
}

TEST(TrussTypes, GroupsEndPanelsAndLoadArrays)
{
    const struct {
        int type;
        bool offered, verticals, endPanels, lowerLoads;
    } rows[] = {
        {1, true, true, true, true},    {2, true, true, true, true},
        {3, true, false, false, true},  {4, true, true, true, true},
        {5, false, true, true, true},   {6, false, true, true, false},
        {0, false, true, true, false},  {11, false, true, true, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(isOfferedTrussType(r.type), r.offered) << r.type;
        EXPECT_EQ(hasVerticals(r.type), r.verticals) << r.type;
        EXPECT_EQ(takesEndPanelLength(r.type), r.endPanels) << r.type;
        EXPECT_EQ(hasLowerChordLoads(r.type), r.lowerLoads) << r.type;
    }
}

TEST(TrussTypes, SteepDiagonals)
{
    const struct {
        int type;
        double span, height, endPanel;
        int n;
        bool steep;
    } rows[] = {
        {1, 20, 1.5, 2, 10, false},   // H·n/L 0.75, H/a0 0.75
        {1, 12, 3, 1.2, 10, true},    // H·n/L 2.5
        {1, 20, 1.5, 0.5, 10, true},  // H/a0 3
        {3, 12, 1.5, 1.2, 10, false}, // H·n/L 1.25
        {3, 12, 3, 1.2, 10, false},   // 2.5: below the half-panel limit 4.4
        {3, 12, 6, 0.1, 10, true},    // 5; the end panel does not count
        {2, 10, 2.2, 1, 10, false},   // exactly 2.2 and 2.2 are not above
    };
    for (const auto& r : rows)
        EXPECT_EQ(diagonalsTooSteep(r.type, r.span, r.height, r.endPanel, r.n), r.steep)
            << r.type << " " << r.span << " " << r.height << " " << r.endPanel << " " << r.n;
}

TEST(TrussTypes, EndPanelsThatLeaveNoRoomForTheInnerPanels)
{
    const double justUnderHalf = std::nextafter(10.0, 0.0);
    const struct {
        int type;
        double span, endPanel;
        bool tooLong;
    } rows[] = {
        {1, 20, 12, true},            // the inner panels would be (20 - 24) / 8 = -0.5
        {1, 20, 10, true},            // exactly half the span: inner panels of no length
        {1, 20, justUnderHalf, false}, // a sliver of room left
        {2, 20, 10, true},    {4, 20, 10, true},
        {2, 20, 2, false},    {4, 20, 9.99, false},
        {3, 20, 10, false},           // type 3 ignores the end-panel length
        {3, 20, 12, false},
        {1, 20, 0, false},            // not given: all panels of equal length
        {1, 20, -12, false},          // negative counts as not given
        {1, 20, 1e308, true},         // twice that is no number, still too long
    };
    for (const auto& r : rows)
        EXPECT_EQ(endPanelsTooLong(r.type, r.span, r.endPanel), r.tooLong)
            << r.type << " " << r.span << " " << r.endPanel;
}

TEST(TrussTypes, LoadArraysOfTheDrawnButUnsolvedType)
{
    const LoadArraySizes sizes = loadArraySizes(5, 10);
    EXPECT_EQ(sizes.Pup, 11);
    EXPECT_EQ(sizes.Qup, 10);
    EXPECT_EQ(sizes.Pdwn, 6);
    EXPECT_EQ(sizes.Qdwn, 5);
}
