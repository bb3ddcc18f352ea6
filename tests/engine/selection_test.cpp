// Profile selection: stepping up, down and back, the paired-gap rule, groups
// without an adequate size, failed checks and truss type 3.
#include "analysis.h"
#include "designfixtures.h"
#include "raised_error.h"
#include "recording_sink.h"
#include "selection.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::fixtures;

namespace {

constexpr int kFamilySize = 20;

class Selection : public ::testing::Test {
protected:
    void analyse()
    {
        RunTrussAnalysis(design, defaultSteel(), messages, {});
        workSections = design.Sections;
        workChecks = design.MainChecks;
    }

    SelectionOutcomes select()
    {
        const SteelValues steel = defaultSteel();
        const SelectionJob job{design.MainInput, design.MainResult, steel, false, families, messages};
        return SelectProfileSizes(job, workSections, workChecks);
    }

    CheckResult checkOf(const SectionSet& sections)
    {
        const SteelValues s = defaultSteel();
        return CheckStress(design.MainInput, design.MainResult, s, sections, false, messages);
    }

    // The largest coefficient of each group (display order) for each size of
    // the angle family: every group's coefficients depend on its own section.
    std::vector<std::array<double, kGroupCount>> largestBySize()
    {
        std::vector<std::array<double, kGroupCount>> bySize(kFamilySize + 1);
        for (int k = 1; k <= kFamilySize; ++k) {
            const CheckResult checks = checkOf(uniformSections(families, 1, k));
            for (int g = 0; g < kGroupCount; ++g)
                bySize[k][g] = MaxKoeffOfUse(checks[checkGroupOf(kDisplayOrder[g])]);
        }
        return bySize;
    }

    MemberSection& work(int displayIndex) { return workSections[displayGroup(displayIndex)]; }

    ProfileFamilyList families{angleFamily(kFamilySize)};
    Design design = defaultTruss(uniformSections(families, 1, 1));
    SectionSet workSections;
    CheckResult workChecks;
    test::RecordingSink messages;
};

void expectAll(const SelectionOutcomes& outcomes, SelectionOutcome expected)
{
    for (SelectionOutcome o : outcomes)
        EXPECT_EQ(o, expected);
}

} // namespace

TEST_F(Selection, StepsEachGroupUpToTheFirstAdequateSize)
{
    analyse();
    const auto largest = largestBySize();
    expectAll(select(), SelectionOutcome::Adequate);
    for (int g = 1; g <= kGroupCount; ++g) {
        SCOPED_TRACE(g);
        int expected = 1;
        while (largest[expected][g - 1] > 1.0)
            ++expected;
        ASSERT_GT(expected, 1) << "the group should have to step up";
        EXPECT_EQ(work(g).SizeIndex, expected);
        EXPECT_EQ(work(g).Profile.Name, families[0].Profiles[expected - 1].Name);
    }
    const CheckResult recheck = checkOf(workSections);
    EXPECT_DOUBLE_EQ(workChecks.Mass, recheck.Mass);
    EXPECT_DOUBLE_EQ(workChecks.UpperChord.CoefStrength, recheck.UpperChord.CoefStrength);
    // The main window's records are not touched.
    EXPECT_EQ(design.Sections.UpperChord.SizeIndex, 1);
}

TEST_F(Selection, StepsDownWhileBelowOneAndBackToTheLastSizeBelowOne)
{
    design.Sections = uniformSections(families, 1, kFamilySize);
    analyse();
    const auto largest = largestBySize();
    expectAll(select(), SelectionOutcome::Adequate);
    for (int g = 1; g <= kGroupCount; ++g) {
        SCOPED_TRACE(g);
        int stop = kFamilySize;
        while (stop > 1 && largest[stop][g - 1] < 1.0)
            --stop;
        ASSERT_GT(stop, 1) << "the walk should meet a size of 1 or more";
        EXPECT_EQ(work(g).SizeIndex, stop + 1);
        EXPECT_LT(largest[stop + 1][g - 1], 1.0);
    }
    const CheckResult recheck = checkOf(workSections);
    EXPECT_DOUBLE_EQ(workChecks.Diagonals.CoefFlexOut, recheck.Diagonals.CoefFlexOut);
}

TEST_F(Selection, AGroupAdequateDownToTheFirstSizeEndsThere)
{
    design.MainInput.Qup.assign(10, 0.001);
    families[0] = family({angle(12), angle(13), angle(14)});
    design.Sections = uniformSections(families, 1, 3);
    analyse();
    expectAll(select(), SelectionOutcome::Adequate);
    for (int g = 1; g <= kGroupCount; ++g)
        EXPECT_EQ(work(g).SizeIndex, 1);
}

TEST_F(Selection, AFamilyWithoutAnAdequateSizeEndsOnItsLastSize)
{
    families.push_back(family({angle(2), angle(2.5), angle(3)}));
    design.Sections.UpperChord = section(families, 2, 1);
    design.Sections.Verticals = section(families, 2, 3); // already on the last size
    analyse();
    const SelectionOutcomes outcomes = select();
    EXPECT_EQ(outcomes[0], SelectionOutcome::NoAdequateSize);
    EXPECT_EQ(work(1).SizeIndex, 3);
    EXPECT_EQ(outcomes[3], SelectionOutcome::NoAdequateSize);
    EXPECT_EQ(work(4).SizeIndex, 3);
    EXPECT_EQ(outcomes[1], SelectionOutcome::Adequate);
    EXPECT_GT(work(2).SizeIndex, 1);
}

TEST_F(Selection, ASingleSizeFamilyCannotMove)
{
    families.push_back(family({angle(20)}));
    families.push_back(family({angle(2)}));
    design.Sections.UpperChord = section(families, 2, 1);
    design.Sections.LowerChord = section(families, 3, 1);
    analyse();
    const SelectionOutcomes outcomes = select();
    EXPECT_EQ(outcomes[0], SelectionOutcome::Adequate);
    EXPECT_EQ(outcomes[1], SelectionOutcome::NoAdequateSize);
    EXPECT_EQ(work(1).SizeIndex, 1);
    EXPECT_EQ(work(2).SizeIndex, 1);
}

// A family whose size 1 is far too small and size 2 ample; size 2 has a
// thickness s of 5 mm, so gaps of 4..6 mm fit it.
TEST_F(Selection, PairedGapStaysWithinItsBandAndBecomesTheThicknessOutsideIt)
{
    ProfileRecord ample = angle(20);
    ample.s = 5.0;
    families.push_back(family({angle(2), ample}));
    families.push_back(family({angle(20)}));
    struct Case {
        int sectKind;
        double gap, expected;
    };
    const Case cases[] = {
        {AnglesTeeLongLegInPlane, 4.0, 4.0}, {AnglesTeeLongLegInPlane, 6.0, 6.0},
        {AnglesTeeLongLegInPlane, 3.99, 5.0}, {AnglesTeeLongLegInPlane, 6.01, 5.0},
        {AnglesCross, 0.0, 5.0}, {SingleAngle, 12.0, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        design.Sections = uniformSections(families, 3, 1);
        design.Sections.UpperChord = section(families, 2, 1, c.sectKind, c.gap);
        analyse();
        EXPECT_EQ(select()[0], SelectionOutcome::Adequate);
        EXPECT_EQ(work(1).SizeIndex, 2);
        EXPECT_EQ(work(1).Gap, c.expected);
        EXPECT_EQ(work(1).SectKind, c.sectKind);
    }
}

// Two angles as a T whose out-of-plane slenderness against the user's limit
// governs: with the 10 mm gap of the larger size it passes, with the 5 mm gap
// that the smaller size sets it does not.
TEST_F(Selection, TheProposalIsTheLastSizeThatPassedWithItsGap)
{
    const auto pairedAngle = [](double y0, double s) {
        ProfileRecord p = angle(20);
        p.A = 100.0;
        p.Jy = 400.0;
        p.Jz = 0.01;
        p.y0 = y0;
        p.s = s;
        return p;
    };
    families.push_back(family({pairedAngle(20.0, 5.0), pairedAngle(22.0, 10.0)}));
    families.push_back(family({angle(20)}));
    design.Sections = uniformSections(families, 3, 1);
    design.Sections.UpperChord = section(families, 2, 2, AnglesTeeLongLegInPlane, 10.0);
    analyse();
    const double startLargest = MaxKoeffOfUse(design.MainChecks.UpperChord);
    ASSERT_LT(startLargest, 1.0);
    SectionSet smallerGap = design.Sections;
    smallerGap.UpperChord.Gap = 5.0;
    ASSERT_GT(MaxKoeffOfUse(checkOf(smallerGap).UpperChord), 1.0) << "the case needs the gap to matter";

    EXPECT_EQ(select()[0], SelectionOutcome::Adequate);
    EXPECT_EQ(work(1).SizeIndex, 2);
    EXPECT_EQ(work(1).Gap, 10.0);
    // What is proposed and applied is what was checked, and it passes.
    EXPECT_EQ(MaxKoeffOfUse(workChecks.UpperChord), startLargest);
    EXPECT_EQ(MaxKoeffOfUse(checkOf(workSections).UpperChord), startLargest);
}

TEST_F(Selection, AFailedCheckIsNoPassAndStopsOnlyItsGroup)
{
    ProfileRecord broken = angle(20);
    broken.A = 0.0; // the check cannot divide by it
    families.push_back(family({angle(2), broken, angle(20)}));
    design.Sections.UpperChord = section(families, 2, 1);
    analyse();
    messages.shown.clear();
    const SelectionOutcomes outcomes = select();
    EXPECT_EQ(outcomes[0], SelectionOutcome::CheckFailed);
    EXPECT_EQ(work(1).SizeIndex, 1);
    EXPECT_FALSE(messages.shown.empty()); // the check's own error report
    for (int g = 2; g <= kGroupCount; ++g)
        EXPECT_EQ(outcomes[g - 1], SelectionOutcome::Adequate);
    EXPECT_GT(work(2).SizeIndex, 1);
    EXPECT_TRUE(workChecks.Succeeded);
    EXPECT_DOUBLE_EQ(workChecks.Mass, checkOf(workSections).Mass);
}

TEST_F(Selection, NothingIsWalkedWhenTheAnalysisCheckFailed)
{
    analyse();
    workChecks = CheckResult{}; // what a failed check returns
    const SelectionOutcomes outcomes = select();
    expectAll(outcomes, SelectionOutcome::CheckFailed);
    EXPECT_EQ(work(1).SizeIndex, 1);
}

TEST_F(Selection, TrussType3KeepsItsVerticals)
{
    design.MainInput.TrussType = 3;
    design.MainInput.Pdwn.assign(10, 0.0);
    design.MainInput.Qdwn.assign(9, 0.0);
    analyse();
    const SelectionOutcomes outcomes = select();
    EXPECT_EQ(outcomes[3], SelectionOutcome::Adequate);
    EXPECT_EQ(work(4).SizeIndex, 1);
    EXPECT_GT(work(1).SizeIndex, 1);
}

TEST_F(Selection, AnIndexOutsideTheCatalogueIsAnError)
{
    analyse();
    for (auto [familyIndex, sizeIndex] : {std::pair{2, 1}, std::pair{1, kFamilySize + 1}, std::pair{1, 0}}) {
        workSections.Diagonals.FamilyIndex = familyIndex;
        workSections.Diagonals.SizeIndex = sizeIndex;
        EXPECT_EQ(test::errorOf([&] { select(); }), static_cast<int>(ErrNo::SubscriptOutOfRange))
            << familyIndex << "/" << sizeIndex;
    }
}

TEST(MaxKoeffOfUse, TakesTheLargestOfTheSeven)
{
    GroupCheck check;
    check.CoefFlexIn = 0.3;
    check.CoefStabilityOut = 0.9;
    check.CoefUserFlexOut = 0.7;
    EXPECT_EQ(MaxKoeffOfUse(check), 0.9);
    check.CoefStrength = 1.2;
    EXPECT_EQ(MaxKoeffOfUse(check), 1.2);
}
