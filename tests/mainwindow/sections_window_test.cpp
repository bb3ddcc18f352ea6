// The sections tab: showing a member group and the layout, family, size and
// gap choices, driven through the window's controls.
#include "controls.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"
#include "own_weight.h"
#include "sectionchoice.h"
#include "small_catalogue.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "listitems.h"
#include "namedcontrol.h"

using namespace pellidor;
using testsupport::control;
using testsupport::items;
using testdata::familyName;
using testdata::sizeName;

namespace {

// These are the three size names the small catalogue gives a family, in the order the size list
// should show them.
QStringList sizeItems(int family)
{
    return {QString::fromStdString(sizeName(family, 1)), QString::fromStdString(sizeName(family, 2)),
            QString::fromStdString(sizeName(family, 3))};
}

QString family(int f)
{
    return QString::fromStdString(familyName(f));
}

// messages is declared before the window, so it is built first and destroyed last. The three combo
// boxes are the tab's family, size and gap lists, looked up once by name.
class SectionsTab : public ::testing::Test {
protected:
    RecordingMessages messages;
    frmMain w{testCatalogueFolder()};
    QComboBox* const familyList = control<QComboBox>(w, "cmbTypeProfile");
    QComboBox* const sizeList = control<QComboBox>(w, "cmbSectType");
    QComboBox* const gapList = control<QComboBox>(w, "cmbGdist");

    // The start-up state (every group family 1, size 1, a single angle;
    // group 1 shown) over a small catalogue with names the tests know.
    void SetUp() override
    {
        // The catalogue is swapped after the window is built. The loop then resets every group to
        // a default section holding the small catalogue's first profile, so no group keeps a
        // choice made from the folder's catalogue.
        w.ProfileFamilies = testdata::smallCatalogue();
        for (int g = 0; g < kGroupCount; ++g) {
            MemberSection& section = w.design().Sections[static_cast<SectionGroup>(g)];
            section = MemberSection{};
            section.Profile = w.ProfileFamilies[0].Profiles[0];
        }
        // Showing group 1 fills the lists from the reset state. Clearing the messages then drops
        // anything shown while setting up.
        showGroup(1);
        messages.clear();
    }

    void showGroup(int option)
    {
        auto* group = control<QRadioButton>(w, "optElementSection", option);
        // Checking a radio button that is already checked emits no change. In that case the click
        // handler is called directly so the group is shown again.
        if (group->isChecked())
            w.optElementSection_Click(option);
        else
            controls::setChecked(group, true);
    }
    // These helpers drive the tab as a user would: a layout by clicking its image, a family or gap
    // by its text, and a size by its zero-based position in the size list.
    void chooseLayout(int layout) { control<Image>(w, "imgProfileSecSelect", layout)->click(); }
    void chooseFamily(int f) { controls::selectText(familyList, family(f)); }
    void chooseSize(int index) { controls::select(sizeList, index); }
    void chooseGap(const QString& gap) { controls::selectText(gapList, gap); }
    // The scheme's line of that name, member index of an array from 1.
    std::uint32_t lineColour(const char* name, int index = 0) const
    {
        // An index of 0 means a single line control. Any other index picks that member of the line
        // array.
        return (index ? control<Line>(w, name, index) : control<Line>(w, name))->colorValue();
    }
    int pairPreview() const { return control<Image>(w, "imgProfView")->pictureNumber(); }

    void addOwnWeight(double load)
    {
        // The upper load Qup[2] is set to 1 first, so adding the own weight shows as a change from
        // 1.
        w.design().MainInput.Qup[2] = 1.0;
        testdata::includeOwnWeight(w.design(), load);
    }
};

} // namespace

TEST_F(SectionsTab, OptionsFourAndFiveAddressVerticalsAndSupportDiagonals)
{
    // Verticals are given layout 6, family 6 and size 2, and support diagonals layout 11, family
    // 14 and size 3. This lets options 4 and 5 be told apart.
    w.design().Sections.Verticals.SectKind = 6;
    w.design().Sections.Verticals.FamilyIndex = 6;
    w.design().Sections.Verticals.SizeIndex = 2;
    w.design().Sections.SupportDiagonals.SectKind = 11;
    w.design().Sections.SupportDiagonals.FamilyIndex = 14;
    w.design().Sections.SupportDiagonals.SizeIndex = 3;

    showGroup(4);
    // Layout 6 offers families 5, 6 and 7. Size 2 shows at list index 1 because the list counts
    // from 0 while SizeIndex counts from 1.
    EXPECT_EQ(items(familyList), (QStringList{family(5), family(6), family(7)}));
    EXPECT_EQ(familyList->currentText(), family(6));
    EXPECT_EQ(items(sizeList), sizeItems(6));
    EXPECT_EQ(sizeList->currentIndex(), 1);
    EXPECT_EQ(w.design().Sections.Verticals.Profile.Name, sizeName(6, 2));
    EXPECT_EQ(control<QLabel>(w, "lblProfilName", 4)->text().toStdString(), sizeName(6, 2));
    // The chosen layout image and frame are marked by their border styles, layout image 1 loses
    // its border, and the three vertical lines turn red while the other lines stay black.
    EXPECT_EQ(control<Image>(w, "imgProfileSecSelect", 6)->borderStyle(), 1);
    EXPECT_EQ(borderStyle(control<QFrame>(w, "framProfsec", 6)), 0);
    EXPECT_EQ(control<Image>(w, "imgProfileSecSelect", 1)->borderStyle(), 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lineColour("linStoyka", i), kColorRed);
    EXPECT_EQ(lineColour("linUpPoyas"), kColorBlack);
    EXPECT_EQ(lineColour("linOpornRaskos"), kColorBlack);

    // Picking list index 0 writes SizeIndex 1 into the verticals only; the support diagonals keep
    // size 3.
    chooseSize(0);
    EXPECT_EQ(w.design().Sections.Verticals.SizeIndex, 1);
    EXPECT_EQ(w.design().Sections.SupportDiagonals.SizeIndex, 3);

    // Option 5 shows layout 11 with its single family 14, size 3 at list index 2, and the
    // support-diagonal line in red. The verticals go back to black and keep the size chosen
    // before.
    showGroup(5);
    EXPECT_EQ(items(familyList), (QStringList{family(14)}));
    EXPECT_EQ(sizeList->currentIndex(), 2);
    EXPECT_EQ(lineColour("linOpornRaskos"), kColorRed);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lineColour("linStoyka", i), kColorBlack);
    EXPECT_EQ(w.design().Sections.Verticals.SizeIndex, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SectionsTab, PairedLayoutTakesTheGapAndASingleOneClearsIt)
{
    // For every group option the gap is chosen before the layout, to show that a paired layout
    // takes the gap already in the gap list.
    for (int option = 1; option <= kGroupCount; ++option) {
        showGroup(option);
        const MemberSection& section = w.design().Sections[displayGroup(option)];
        chooseGap("12");
        chooseLayout(2);
        EXPECT_TRUE(section.Paired) << option;
        EXPECT_EQ(section.Gap, 12.0) << option;
        EXPECT_TRUE(gapList->isEnabled());
        // The pair preview shows picture 205 for layout 2 and picture 1 for a single section. The
        // group's own image shows the layout number.
        EXPECT_EQ(pairPreview(), 205);
        EXPECT_EQ(control<Image>(w, "imgProfileSec", option)->pictureNumber(), 2);
        chooseLayout(1);
        EXPECT_FALSE(section.Paired) << option;
        EXPECT_EQ(section.Gap, 0.0) << option;
        EXPECT_EQ(section.SectKind, 1) << option;
        EXPECT_FALSE(gapList->isEnabled());
        EXPECT_EQ(pairPreview(), 1);
    }
}

TEST_F(SectionsTab, ALayoutGivesItsFirstFamilyAndSize)
{
    // Each row pairs a layout with the first family that layoutFamilies gives it.
    const std::pair<int, int> rows[] = {{6, 5}, {9, 12}, {10, 12}, {11, 14}, {5, 3}, {8, 3}, {7, 8}};
    for (auto [layout, firstFamily] : rows) {
        // The size is set to 3 before each layout click, so the reset to size 1 and to list index
        // 0 is visible every time.
        w.design().Sections.UpperChord.SizeIndex = 3;
        chooseLayout(layout);
        const MemberSection& section = w.design().Sections.UpperChord;
        EXPECT_EQ(section.FamilyIndex, firstFamily) << layout;
        EXPECT_EQ(section.SizeIndex, 1) << layout;
        EXPECT_EQ(section.Profile.Name, sizeName(firstFamily, 1)) << layout;
        EXPECT_EQ(control<QLabel>(w, "lblProfilName", 1)->text().toStdString(), sizeName(firstFamily, 1))
            << layout;
        EXPECT_EQ(items(sizeList), sizeItems(firstFamily)) << layout;
        EXPECT_EQ(sizeList->currentIndex(), 0);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SectionsTab, FamilyResetsTheSizeSizeKeepsTheFamily)
{
    chooseGap("8");
    chooseLayout(8);
    chooseFamily(10);
    // List index 2 is SizeIndex 3 of family 10, whose A is 103 in the small catalogue.
    chooseSize(2);
    MemberSection& section = w.design().Sections.UpperChord;
    EXPECT_EQ(section.FamilyIndex, 10);
    EXPECT_EQ(section.SizeIndex, 3);
    EXPECT_EQ(section.Profile.A, 103);

    // The family change restarts the size and keeps the gap, pairing and layout. The family list's
    // tooltip takes the chosen family's name.
    chooseFamily(4);
    EXPECT_EQ(section.FamilyIndex, 4);
    EXPECT_EQ(section.SizeIndex, 1);
    EXPECT_EQ(section.Gap, 8.0);
    EXPECT_TRUE(section.Paired);
    EXPECT_EQ(section.SectKind, 8);
    EXPECT_EQ(familyList->toolTip(), family(4));
    EXPECT_EQ(items(sizeList), sizeItems(4));
}

TEST_F(SectionsTab, TheGapListWritesWhateverTheLayout)
{
    // Group 1 still has the default single layout, yet the gap is stored anyway; only Paired stays
    // false.
    chooseGap("17");
    EXPECT_EQ(w.design().Sections.UpperChord.Gap, 17.0);
    EXPECT_FALSE(w.design().Sections.UpperChord.Paired);
}

TEST_F(SectionsTab, ShowingAPairedGroupAppendsItsGap)
{
    w.design().Sections.Diagonals.SectKind = 3;
    w.design().Sections.Diagonals.Paired = true;
    w.design().Sections.Diagonals.Gap = 7.5;
    // Each showing of a paired group appends its stored gap to the gap list, written with a
    // decimal comma, so two showings add two entries. The stored gap of 7.5 stays unchanged.
    const int before = gapList->count();
    showGroup(3);
    EXPECT_EQ(gapList->count(), before + 1);
    EXPECT_EQ(gapList->currentText(), QStringLiteral("7,5"));
    EXPECT_EQ(w.design().Sections.Diagonals.Gap, 7.5);
    EXPECT_TRUE(gapList->isEnabled());
    // Layout 3 shows pair preview 206. Showing the single group 1 afterwards disables the gap
    // list.
    EXPECT_EQ(pairPreview(), 206);
    showGroup(3);
    EXPECT_EQ(gapList->count(), before + 2);
    showGroup(1);
    EXPECT_FALSE(gapList->isEnabled());
}

TEST_F(SectionsTab, ASectionChangeTakesTheOwnWeightOut)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"show group", [&] { showGroup(2); }},
        {"layout", [&] { chooseLayout(5); }},
        {"family", [&] { chooseFamily(4); }},
        {"size", [&] { chooseSize(1); }},
    };
    // The own weight is added again before each change. Every section change then takes it out:
    // Added goes false, Load is kept, Qup[2] returns to 1 and Qdwn[9] returns to about 0.
    for (const auto& [what, change] : changes) {
        addOwnWeight(0.0123);
        change();
        EXPECT_FALSE(w.design().OwnWeight.Added) << what;
        EXPECT_EQ(w.design().OwnWeight.Load, 0.0123) << what;
        EXPECT_DOUBLE_EQ(w.design().MainInput.Qup[2], 1.0) << what;
        EXPECT_NEAR(w.design().MainInput.Qdwn[9], 0.0, 1e-15) << what;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SectionsTab, AGapChangeLeavesTheOwnWeight)
{
    addOwnWeight(0.0123);
    chooseGap("20");
    EXPECT_TRUE(w.design().OwnWeight.Added);
    // A gap change keeps the own weight in, so Qup[2] stays at 1 plus the 0.0123 load.
    EXPECT_DOUBLE_EQ(w.design().MainInput.Qup[2], 1.0123);
}

TEST_F(SectionsTab, AZeroOwnWeightIsReportedByASectionChange)
{
    // The own weight is marked as added with a zero load. A section change then reports it in one
    // message titled chkOwnWeight_Click and clears Added.
    w.design().OwnWeight.Added = true;
    w.design().OwnWeight.Load = 0.0;
    chooseSize(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("chkOwnWeight_Click"));
    EXPECT_FALSE(w.design().OwnWeight.Added);
}

TEST_F(SectionsTab, AStoredFamilyTheLayoutDoesNotOfferFailsTheShowing)
{
    // Layout 11 only offers family 14, so stored family 3 makes the showing report an error. The
    // section then falls back to the layout's first family and size 1.
    w.design().Sections.LowerChord.SectKind = 11;
    w.design().Sections.LowerChord.FamilyIndex = 3;
    showGroup(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("optElementSection_Click"));
    EXPECT_EQ(messages.last().text, QStringLiteral(" Err # 380 Discription : Invalid property value"));
    EXPECT_EQ(w.design().Sections.LowerChord.FamilyIndex, 14);
    EXPECT_EQ(w.design().Sections.LowerChord.SizeIndex, 1);
}

TEST_F(SectionsTab, ADamagedLayoutCannotBeShown)
{
    // Layout 12 lies outside 1 to 11. The showing reports one error under the handler's title
    // instead of throwing out of the test.
    w.design().Sections.LowerChord.SectKind = 12;
    showGroup(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("optElementSection_Click"));
    EXPECT_EQ(messages.last().text, QStringLiteral(" Err # 9 Discription : Subscript out of range"));
}
