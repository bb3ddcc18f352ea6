// The four member-group orders map onto the same five groups.
#include "engine.h"

#include <gtest/gtest.h>

using namespace pellidor;

TEST(GroupOrders, ReachTheSameGroupThroughEveryOrder)
{
    SectionSet sections;
    CheckResult checks;
    const struct {
        SectionGroup group;
        const MemberSection* section;
        const GroupCheck* check;
        int displayIndex;
        int paramFilePosition;
    } cases[] = {
        {SectionGroup::UpperChord, &sections.UpperChord, &checks.UpperChord, 1, 0},
        {SectionGroup::LowerChord, &sections.LowerChord, &checks.LowerChord, 2, 1},
        {SectionGroup::Diagonals, &sections.Diagonals, &checks.Diagonals, 3, 3},
        {SectionGroup::Verticals, &sections.Verticals, &checks.Verticals, 4, 4},
        {SectionGroup::SupportDiagonals, &sections.SupportDiagonals, &checks.SupportDiagonals, 5, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(&sections[c.group], c.section);
        EXPECT_EQ(&checks[checkGroupOf(c.group)], c.check);
        EXPECT_EQ(displayGroup(c.displayIndex), c.group);
        EXPECT_EQ(displayIndexOf(c.group), c.displayIndex);
        EXPECT_EQ(kParamFileOrder[c.paramFilePosition], c.group);
    }
    EXPECT_THROW(displayGroup(0), RunError);
    EXPECT_THROW(displayGroup(6), RunError);
}
