// Member sections without the tab: section layouts and the layout, family and
// size choices.
#include "messages.h"
#include "runerror.h"
#include "sectionchoice.h"
#include "small_catalogue.h"

#include <gtest/gtest.h>

using namespace pellidor;

using testdata::padded;
using testdata::smallCatalogue;

// Each layout from 1 to 11 maps to a fixed list of family indexes. Layouts 1 to 4 share {1, 2}, 5
// and 8 share one list, and 9 and 10 share the tube list.
TEST(SectionLayouts, FamiliesOffered)
{
    const std::vector<int> tubes{12, 13, 15, 16, 17, 18, 19, 20, 21, 22};
    const std::pair<int, std::vector<int>> rows[] = {
        {1, {1, 2}},         {2, {1, 2}},    {3, {1, 2}}, {4, {1, 2}},
        {5, {3, 4, 10, 11}}, {6, {5, 6, 7}}, {7, {8, 9}}, {8, {3, 4, 10, 11}},
        {9, tubes},          {10, tubes},    {11, {14}},
    };
    // The layout is streamed into the failure message, so a failing row names itself.
    for (const auto& [layout, families] : rows)
        EXPECT_EQ(layoutFamilies(layout), families) << layout;
    // Only 1 to 11 are section layouts. Asking layout 12 for its families throws rather than
    // giving an empty list.
    EXPECT_FALSE(isSectionLayout(0));
    EXPECT_FALSE(isSectionLayout(12));
    EXPECT_THROW(layoutFamilies(12), RunError);
}

// Layout 2 turns pairing on and keeps the given gap. Layout 1 turns it off and zeroes the gap
// whatever gap is passed.
TEST(SectionChoices, LayoutSetsPairingAndGap)
{
    MemberSection section;
    chooseLayout(section, 2, 12.0);
    EXPECT_TRUE(section.Paired);
    EXPECT_EQ(section.Gap, 12.0);
    EXPECT_EQ(section.SectKind, 2);
    chooseLayout(section, 1, 12.0);
    EXPECT_FALSE(section.Paired);
    EXPECT_EQ(section.Gap, 0.0);
    EXPECT_EQ(section.SectKind, 1);
    // Layouts 3, 4 and 8 pair as well and keep the 7.5 gap.
    for (int layout : {3, 4, 8}) {
        chooseLayout(section, layout, 7.5);
        EXPECT_TRUE(section.Paired) << layout;
        EXPECT_EQ(section.Gap, 7.5) << layout;
    }
    // Layout 0 is not a section layout, so choosing it throws.
    EXPECT_THROW(chooseLayout(section, 0, 4.0), RunError);
}

// The section is set up with layout 8 and gap 6 and sized to 3 before the family changes, so the
// test can show what survives the change.
TEST(SectionChoices, FamilyResetsTheSizeAndKeepsTheRest)
{
    const auto families = smallCatalogue();
    MemberSection section;
    chooseLayout(section, 8, 6.0);
    section.SizeIndex = 3;
    // Choosing family 10 restarts the size at 1 and reloads the profile from that size. Here that
    // is "10-1", padded to the 15-character name width.
    chooseFamily(section, families, 10);
    EXPECT_EQ(section.FamilyIndex, 10);
    EXPECT_EQ(section.SizeIndex, 1);
    EXPECT_EQ(section.Profile.Name, padded("10-1", 15));
    EXPECT_EQ(section.Gap, 6.0);
    EXPECT_TRUE(section.Paired);
    EXPECT_EQ(section.SectKind, 8);
    // Family 23 lies past the small catalogue and throws.
    EXPECT_THROW(chooseFamily(section, families, 23), RunError);
}

TEST(SectionChoices, SizeByItsName)
{
    const auto families = smallCatalogue();
    RecordingMessages messages;
    MemberSection section;
    chooseFamily(section, families, 5);
    // The padded name is looked up within family 5. "5-3" is its third size, whose A is 53 in the
    // small catalogue, and a found name shows no message.
    chooseSize(section, families, padded("5-3", 15), messages);
    EXPECT_EQ(section.SizeIndex, 3);
    EXPECT_EQ(section.Profile.A, 53);
    EXPECT_EQ(section.FamilyIndex, 5);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(FindSizeIndex, MissingNameWarnsAndGivesTheFirst)
{
    auto families = smallCatalogue();
    RecordingMessages messages;
    // Names compare as stored, padded to 15 characters, so the bare "2-2" misses. One exclamation
    // warning follows and the index falls back to size 1.
    EXPECT_EQ(FindSizeIndex(families, 2, "2-2", messages), 1); // unpadded: no match
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Не найден типоразмер 2-2 перехожу в начало списка типоразмеров"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Pellidor v 1.0.0 (alpha) отладка"));
    EXPECT_EQ(messages.last().icon, MsgIcon::Exclamation);

    // Copying size 1's name onto size 3 gives two matches. The search returns the later one, 3,
    // and a match adds no message.
    families[1].Profiles[2].Name = families[1].Profiles[0].Name;
    EXPECT_EQ(FindSizeIndex(families, 2, padded("2-1", 15), messages), 3); // the later one
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(FamilyLookup, ExactFullNamesTheLastOneWins)
{
    auto families = smallCatalogue();
    // Only the full name padded to 50 characters matches, and the bare name throws. Positions
    // count from 1, so families[6] is position 7.
    EXPECT_EQ(familyPositionByName(families, padded("Family 7", 50)), 7);
    EXPECT_THROW(familyPositionByName(families, "Family 7"), RunError);
    families[20].Name = families[6].Name;
    // After families[20], position 21, takes the same name, the later position wins over 7.
    EXPECT_EQ(familyPositionByName(families, padded("Family 7", 50)), 21);
}
