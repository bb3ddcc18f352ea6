// The design through the parameter file without a window: a design written
// and read back is the same design, and what a record leaves out or at 0.
#include "designparams.h"

#include "messages.h"
#include "small_catalogue.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pellidor;

namespace {

// Deflection limits handed to the parser; the changed design's "1 / 250" is one of them, so that
// limit can come back from the file as entered.
const QStringList kLimits{QStringLiteral("1 / 120"), QStringLiteral("1 / 250")};

// Paired is derived from the kind through isPairedLayout, and Profile is looked up in the
// catalogue by family and size. That keeps Profile in step with the two indices, which
// expectSameSection compares along with the profile's Name and A.
MemberSection section(const ProfileFamilyList& families, int family, int size, double gap, int kind)
{
    MemberSection s;
    s.FamilyIndex = family;
    s.SizeIndex = size;
    s.Gap = gap;
    s.Paired = isPairedLayout(kind);
    s.SectKind = kind;
    s.Profile = catalogueProfile(families, family, size);
    return s;
}

// A design in which every value the user enters differs from the fresh one.
Design changedDesign(const ProfileFamilyList& families)
{
    // Starting from the defaults keeps every field not set below equal on both sides of the
    // comparison, so only the fields set here are tested as changed values.
    Design d = Design::defaults();
    d.MainInput.TrussType = 3;
    d.MainInput.UpPoyasBracing = 1;
    d.MainInput.DownPoyasBracing = 4;
    // Geometry is held as text made by formatNumber, so these strings follow the current decimal
    // separator; the round trip runs under both ',' and '.' and must return the same text.
    d.Geometry = {formatNumber(18.25), formatNumber(2.125), formatNumber(3.65), "5"};
    // The steel name keeps its trailing spaces, and expectSameEntries compares it as a plain
    // string, so the padding has to survive the file unchanged.
    d.Steel = {"Сталь С345  От 2 до 10     ", "335", formatNumber(1.1), formatNumber(0.95),
               "206000", formatNumber(7.9), "120"};
    d.Switches = {true, true, true, false, "1 / 250"};
    d.Sections.UpperChord = section(families, 2, 3, 8, 2);
    d.Sections.LowerChord = section(families, 2, 2, 6, 3);
    d.Sections.Diagonals = section(families, 2, 1, 10, 4);
    d.Sections.SupportDiagonals = section(families, 3, 3, 12, 8);
    // Each group differs in family, size, gap or kind; the verticals' gap of 14.5 checks that a
    // fractional gap comes back unchanged.
    d.Sections.Verticals = section(families, 10, 2, 14.5, 8);
    d.CurrentGroup = 4;
    d.AllPanels = true;
    d.LoadInputKind = LoadKind::PanelLoad;
    // Array lengths 6, 5, 5 and 4 are the bounds the load-array tests expect for truss type 3 with
    // 5 panels (n + 1, n, n and n - 1), which matches the type and panel count set above.
    d.MainInput.Pup = {0, 1.5, -2, 0, 0, 3.25};
    d.MainInput.Qup = {0.5, 0.5, 0.5, 0.5, 0.75};
    d.MainInput.Pdwn = {0, 0, 4, 0, 0};
    d.MainInput.Qdwn = {0.125, 0, 0, -0.25};
    return d;
}

// Writes the design's parameters as file bytes and parses them back with the catalogue and
// kLimits. The RecordingMessages object lives for the whole parse, so any message shown is
// captured, and none is expected. A failed parse returns an empty Design, so the comparisons that
// follow fail instead of reading an absent value.
Design throughTheFile(const Design& design, const ProfileFamilyList& families)
{
    RecordingMessages messages;
    const auto read = parseParamFile(paramFileBytes(paramsOf(design)), {families, kLimits});
    EXPECT_TRUE(read.has_value());
    EXPECT_EQ(messages.texts(), QStringList());
    return read ? designOf(*read) : Design{};
}

// Profiles are compared only by Name and A. The group index is streamed into each failure so that
// a failing group can be told apart.
void expectSameSection(const MemberSection& a, const MemberSection& b, int group)
{
    EXPECT_EQ(a.FamilyIndex, b.FamilyIndex) << group;
    EXPECT_EQ(a.SizeIndex, b.SizeIndex) << group;
    EXPECT_EQ(a.Gap, b.Gap) << group;
    EXPECT_EQ(a.Paired, b.Paired) << group;
    EXPECT_EQ(a.SectKind, b.SectKind) << group;
    EXPECT_EQ(a.Profile.Name, b.Profile.Name) << group;
    EXPECT_EQ(a.Profile.A, b.Profile.A) << group;
}

// Everything the user entered, as entered.
void expectSameEntries(const Design& a, const Design& b)
{
    EXPECT_EQ(a.MainInput.TrussType, b.MainInput.TrussType);
    EXPECT_EQ(a.MainInput.UpPoyasBracing, b.MainInput.UpPoyasBracing);
    EXPECT_EQ(a.MainInput.DownPoyasBracing, b.MainInput.DownPoyasBracing);
    EXPECT_EQ(a.Geometry.Span, b.Geometry.Span);
    EXPECT_EQ(a.Geometry.Height, b.Geometry.Height);
    EXPECT_EQ(a.Geometry.SupportPanelLength, b.Geometry.SupportPanelLength);
    EXPECT_EQ(a.Geometry.PanelCount, b.Geometry.PanelCount);
    // Member pointers let one loop compare all seven steel strings; a field left out of this array
    // would go unchecked.
    const std::string SteelInput::*steel[] = {&SteelInput::SteelName, &SteelInput::Ry,
                                              &SteelInput::Gn, &SteelInput::Yc,
                                              &SteelInput::YoungModulus, &SteelInput::Density,
                                              &SteelInput::LimitSlenderness};
    for (const auto value : steel)
        EXPECT_EQ(a.Steel.*value, b.Steel.*value);
    EXPECT_EQ(a.Switches.DynamicLoads, b.Switches.DynamicLoads);
    EXPECT_EQ(a.Switches.OwnWeight, b.Switches.OwnWeight);
    EXPECT_EQ(a.Switches.DeflectionCheck, b.Switches.DeflectionCheck);
    EXPECT_EQ(a.Switches.DeflectionOnUpperChord, b.Switches.DeflectionOnUpperChord);
    EXPECT_EQ(a.Switches.DeflectionLimit, b.Switches.DeflectionLimit);
    // Groups are walked by casting each index from 0 to kGroupCount - 1 to SectionGroup.
    for (int g = 0; g < kGroupCount; ++g)
        expectSameSection(a.Sections[static_cast<SectionGroup>(g)],
                          b.Sections[static_cast<SectionGroup>(g)], g);
    EXPECT_EQ(a.CurrentGroup, b.CurrentGroup);
    EXPECT_EQ(a.AllPanels, b.AllPanels);
    EXPECT_EQ(a.LoadInputKind, b.LoadInputKind);
    // Loads are compared through nodeLoads and panelLoads for each of the two chords, not through
    // the raw arrays.
    for (Chord chord : {Chord::Upper, Chord::Lower}) {
        EXPECT_EQ(a.nodeLoads(chord), b.nodeLoads(chord));
        EXPECT_EQ(a.panelLoads(chord), b.panelLoads(chord));
    }
}

} // namespace

// The file must not depend on the decimal separator, so the same design is written and read back
// under ',' and '.'. The separator is set through a free function, so it is put back to ','
// afterwards for the tests that expect comma text.
TEST(DesignFile, ADesignComesBackAsItWasEntered)
{
    const ProfileFamilyList families = testdata::smallCatalogue();
    for (const char separator : {',', '.'}) {
        setDecimalSeparator(separator);
        const Design design = changedDesign(families);
        expectSameEntries(throughTheFile(design, families), design);
    }
    setDecimalSeparator(',');
}

// Own weight that a calculation added to the distributed loads must be taken off again on saving.
// Each Qup and Qdwn value is raised by 0.25 here, so 0.5 becomes 0.75. The read-back design must
// still equal the entered one with 0.5, and Added must come back false.
TEST(DesignFile, TheOwnWeightACalculationAddedStaysOutOfTheFile)
{
    const ProfileFamilyList families = testdata::smallCatalogue();
    Design design = changedDesign(families);
    const Design entered = design;
    design.OwnWeight = {true, 0.25};
    for (double& q : design.MainInput.Qup)
        q += 0.25;
    for (double& q : design.MainInput.Qdwn)
        q += 0.25;
    const Design read = throughTheFile(design, families);
    expectSameEntries(read, entered);
    EXPECT_FALSE(read.OwnWeight.Added);
}

TEST(DesignFile, AnEmptyEndPanelIsSavedAsAnEqualPanel)
{
    Design design = Design::defaults();
    // An empty end-panel text stands for equal panels, so paramsOf stores the span divided by the
    // panel count.
    design.Geometry.SupportPanelLength.clear();
    EXPECT_EQ(paramsOf(design).SupportPanelLength, 2.0); // 20 m in 10 panels
}

// One fallback case. leaveOut puts one parameter of the record at the value that counts as
// missing. shown picks the text the design displays for it, and expected is that text after
// designOf.
struct Fallback {
    const char* name;
    std::function<void(ApplParameters&)> leaveOut;
    std::function<std::string(const Design&)> shown;
    std::string expected;
};

TEST(DesignFile, ValuesLeftAtZeroTakeTheirFallbacks)
{
    // Fallbacks are fixed texts, not reformatted numbers: "1.5" and "0.9" keep a point although
    // the separator is ','. The panel count is set to 1, not 0, and still falls back to "12". A
    // zero Ry also replaces the steel name, and a zero end panel gives empty text, meaning equal
    // panels.
    const std::vector<Fallback> cases{
        {"span", [](ApplParameters& p) { p.Span = 0; }, [](const Design& d) { return d.Geometry.Span; }, "20"},
        {"height", [](ApplParameters& p) { p.Height = 0; },
         [](const Design& d) { return d.Geometry.Height; }, "1.5"},
        {"end panel", [](ApplParameters& p) { p.SupportPanelLength = 0; },
         [](const Design& d) { return d.Geometry.SupportPanelLength; }, ""},
        {"panel count", [](ApplParameters& p) { p.PanelCount = 1; },
         [](const Design& d) { return d.Geometry.PanelCount; }, "12"},
        {"Ry", [](ApplParameters& p) { p.Ry = 0; }, [](const Design& d) { return d.Steel.Ry; }, "240"},
        {"steel without Ry", [](ApplParameters& p) { p.Ry = 0; },
         [](const Design& d) { return d.Steel.SteelName; }, "Cталь Вст3"},
        {"Yc", [](ApplParameters& p) { p.Yc = 0; }, [](const Design& d) { return d.Steel.Yc; }, "0.9"},
        {"Gn", [](ApplParameters& p) { p.Gn = 0; }, [](const Design& d) { return d.Steel.Gn; }, "1"},
        {"E", [](ApplParameters& p) { p.YoungModulus = 0; },
         [](const Design& d) { return d.Steel.YoungModulus; }, "210000"},
        {"density", [](ApplParameters& p) { p.Density = 0; },
         [](const Design& d) { return d.Steel.Density; }, "7.850"},
        {"slenderness", [](ApplParameters& p) { p.LimitSlenderness = 0; },
         [](const Design& d) { return d.Steel.LimitSlenderness; }, "150"},
    };
    setDecimalSeparator(',');
    // Starting from the changed design makes each saved value differ from its fallback. Each case
    // copies the record, so only one field is left out at a time.
    const ApplParameters saved = paramsOf(changedDesign(testdata::smallCatalogue()));
    for (const Fallback& c : cases) {
        ApplParameters p = saved;
        c.leaveOut(p);
        EXPECT_EQ(c.shown(designOf(p)), c.expected) << c.name;
    }
}

TEST(DesignFile, WhatTheFileDoesNotDecideStaysAsBefore)
{
    // The previous design supplies what the record leaves open. With the deflection check off in
    // the record, the limit and the upper-chord flag keep their earlier values, and AllPanels
    // stays true although the record holds 0. The active chord is still reset to Upper, and own
    // weight is marked as not added.
    Design before = Design::defaults();
    before.Switches.DeflectionLimit = "1 / 250";
    before.Switches.DeflectionOnUpperChord = false;
    before.AllPanels = true;
    before.ActiveChord = Chord::Lower;
    before.OwnWeight = {true, 0.5};
    ApplParameters p = paramsOf(Design::defaults()); // check off, point-load mode
    p.AllPanels = 0;
    const Design read = designOf(p, before);
    EXPECT_EQ(read.Switches.DeflectionLimit, "1 / 250");
    EXPECT_FALSE(read.Switches.DeflectionOnUpperChord);
    EXPECT_TRUE(read.AllPanels);
    EXPECT_EQ(read.ActiveChord, Chord::Upper);
    EXPECT_FALSE(read.OwnWeight.Added);
}
