// Member design checks: section properties, buckling coefficient, limits,
// effective lengths, coefficients of use, mass and the failure record.
#include "designfixtures.h"
#include "engine.h"
#include "recording_sink.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellidor;
using test::RecordingSink;
using test::trussInput;

namespace {

// Passed to CheckStress in this order: Ry, E, Yc, Gn, density, user slenderness limit. With A in
// cm² and length in m, A·L·7.85/10000 gives the mass in tonnes.
constexpr double kRy = 240, kE = 206000, kYc = 0.95, kGn = 1.1, kDensity = 7.85, kUserLimit = 200;
// Every message the checks show must carry this title.
constexpr const char* kProgram = "Pellidor v 1.0.0 (alpha)";

MemberSection section(int kind, double A, double Jy, double Jz)
{
    MemberSection s;
    s.SectKind = kind;
    // Whether the section is paired follows from its layout alone.
    s.Paired = isPairedLayout(kind);
    s.Profile.A = A;
    s.Profile.Jy = Jy;
    s.Profile.Jz = Jz;
    return s;
}

// Single angles everywhere (radii of gyration 2 and 3 cm), a channel for the verticals.
SectionSet standardSections()
{
    SectionSet s;
    for (SectionGroup g : kSectionOrder)
        s[g] = section(SingleAngle, 10, 40, 90);
    // The channel's radii of gyration are √(32/8) = 2 and √(50/8) = 2.5 cm.
    s.Verticals = section(Channel, 8, 32, 50);
    return s;
}

using Solved = test::SolvedTruss;

Solved type2Example()
{
    return test::workedTruss(2);
}

CheckResult check(const Solved& s, MessageSink& sink, const SectionSet& sections = standardSections(),
                  bool dynamic = false, double userLimit = kUserLimit)
{
    // The steel values are braced in the order of the constants above.
    return CheckStress(s.input, s.result, {kRy, kE, kYc, kGn, kDensity, userLimit}, sections, dynamic,
                       sink);
}

struct Field {
    const char* name;
    // A pointer to a double member of GroupCheck, so one table can name any field to check.
    double GroupCheck::*field;
    double expected;
};

void expectFields(const GroupCheck& block, std::initializer_list<Field> fields, const char* group)
{
    for (const Field& f : fields)
        EXPECT_NEAR(block.*(f.field), f.expected, 1e-9 * (1 + std::abs(f.expected))) << group << " " << f.name;
}

} // namespace

TEST(CheckStress, ChecksACompressedChordAgainstStrengthStabilityAndSlenderness)
{
    RecordingSink sink;
    // The worked type 2 truss passes its checks without showing any message.
    const CheckResult c = check(type2Example(), sink);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(c.Succeeded);

    const GroupCheck& upper = c.UpperChord;
    // Indexes are one-based: 4 is the fourth upper-chord member.
    EXPECT_EQ(upper.MaxAbsForce.Index, 4);
    EXPECT_NEAR(upper.MaxAbsForce.Value, 12, 1e-9);
    EXPECT_EQ(upper.MinForce.Index, 4);
    EXPECT_NEAR(upper.MinForce.Value, -12, 1e-9);
    // With radii 2 and 3 cm: 300 cm / 2 gives slenderness 150 in plane and 600 / 3 gives 200 out
    // of plane. Over the limit 150 these give 1 and 4/3, and over the user's 200 they give 0.75
    // and 1.
    expectFields(upper,
                 {{"LefIn", &GroupCheck::LefIn, 3},
                  {"LefOut", &GroupCheck::LefOut, 6},
                  {"CoefStrength", &GroupCheck::CoefStrength, 0.5679473684210526},
                  {"FlexIn", &GroupCheck::FlexIn, 150},
                  {"FlexOut", &GroupCheck::FlexOut, 200},
                  {"FlexCondIn", &GroupCheck::FlexCondIn, 5.119921115897169},
                  {"PhiIn", &GroupCheck::PhiIn, 0.2760497691640542},
                  {"PhiOut", &GroupCheck::PhiOut, 0.1612771590038033},
                  {"AlphaIn", &GroupCheck::AlphaIn, 1},
                  {"AlphaOut", &GroupCheck::AlphaOut, 1},
                  {"CoefStabilityIn", &GroupCheck::CoefStabilityIn, 2.057409322025283},
                  {"CoefStabilityOut", &GroupCheck::CoefStabilityOut, 3.5215610935188852},
                  {"CoefFlexIn", &GroupCheck::CoefFlexIn, 150.0 / 150},
                  {"CoefFlexOut", &GroupCheck::CoefFlexOut, 200.0 / 150},
                  {"CoefUserFlexIn", &GroupCheck::CoefUserFlexIn, 0.75},
                  {"CoefUserFlexOut", &GroupCheck::CoefUserFlexOut, 1}},
                 "upper chord");
    // 150 is 210 − 60·alpha with alpha 1, the same as the single-angle cases of GetLimitFlex.
    EXPECT_EQ(upper.LimitIn.Compression, 150);

    // Each slenderness coefficient uses its own direction's alpha: in plane 200 cm / 2 cm = 100
    // over 180 − 60·0.347 ≈ 159.18 gives 0.6282; out of plane 200 / 2.5 = 80 over 180 − 60·0.2745
    // ≈ 163.53 gives 0.4892.
    expectFields(c.Verticals,
                 {{"LefIn", &GroupCheck::LefIn, 2},
                  {"CoefStrength", &GroupCheck::CoefStrength, 0.2070641447368421},
                  {"PhiIn", &GroupCheck::PhiIn, 0.542416975857716},
                  {"AlphaIn", &GroupCheck::AlphaIn, 0.34703952854957393},
                  {"AlphaOut", &GroupCheck::AlphaOut, 0.27454177762418946},
                  {"CoefStabilityIn", &GroupCheck::CoefStabilityIn, 0.38174348140453135},
                  {"CoefFlexIn", &GroupCheck::CoefFlexIn, 0.6282289859205731},
                  {"CoefFlexOut", &GroupCheck::CoefFlexOut, 0.4892143722427169}},
                 "verticals");
    EXPECT_NEAR(c.Mass, 0.6440486200991385, 1e-9);
}

TEST(CheckStress, ComparesAGroupWithoutCompressionWithTheTensionLimits)
{
    const struct {
        bool dynamic;
        double lowerChordLimit, diagonalsLimit;
    } cases[] = {{false, 400, 400}, {true, 250, 350}};
    for (const auto& k : cases) {
        SilentSink sink;
        const CheckResult c = check(type2Example(), sink, standardSections(), k.dynamic);
        for (const GroupCheck* b : {&c.LowerChord, &c.Diagonals}) {
            // A group in tension only has no smallest force, index 0, and its stability values
            // stay zero.
            EXPECT_EQ(b->MinForce.Value, 0);
            EXPECT_EQ(b->MinForce.Index, 0);
            EXPECT_EQ(b->AlphaIn, 0);
            EXPECT_EQ(b->AlphaOut, 0);
            EXPECT_EQ(b->CoefStabilityIn, 0);
            EXPECT_EQ(b->CoefStabilityOut, 0);
        }
        // The lower chord's slenderness is 150 in plane and 200 out of plane, divided by the chord
        // tension limit.
        EXPECT_NEAR(c.LowerChord.CoefFlexIn, 150 / k.lowerChordLimit, 1e-12);
        EXPECT_NEAR(c.LowerChord.CoefFlexOut, 200 / k.lowerChordLimit, 1e-12);
        EXPECT_NEAR(c.Diagonals.CoefFlexIn, c.Diagonals.FlexIn / k.diagonalsLimit, 1e-12);
        // Inner diagonals only: the largest sits second in the whole list.
        EXPECT_EQ(c.Diagonals.MaxAbsForce.Index, 1);
        EXPECT_NEAR(c.Diagonals.MaxAbsForce.Value, 4.5069, 1e-4);
        EXPECT_EQ(c.SupportDiagonals.MaxAbsForce.Index, 1);
        EXPECT_NEAR(c.SupportDiagonals.MaxAbsForce.Value, 6.3097, 1e-4);
        EXPECT_EQ(c.LowerChord.MaxAbsForce.Index, 3); // first of two equal largest
    }
}

TEST(CheckStress, LeavesTheVerticalsOfAType3TrussAtZero)
{
    // Type 3, 4 panels, span 12, height 1.5, a0 3, with a nodal load at the third upper node.
    TrussInput in = trussInput(3, 4, 12, 1.5, 3);
    in.Pup[2] = 10;
    SilentSink solveSink;
    const Solved s{in, CalcNorvex(in, solveSink)};
    RecordingSink sink;
    const CheckResult c = check(s, sink);
    EXPECT_TRUE(sink.shown.empty()); // no complaint about the verticals' zero length
    EXPECT_TRUE(c.Succeeded);
    const GroupCheck& v = c.Verticals;
    EXPECT_EQ(v.Section.A, 8);
    // Without compression there is no compression limit, while the tension limit is still
    // recorded.
    EXPECT_EQ(v.LimitIn.Compression, 0);
    EXPECT_EQ(v.LimitIn.TensionOther, 400);
    for (double value : {v.MaxAbsForce.Value, v.MinForce.Value, v.CoefStrength, v.LefIn, v.LefOut, v.FlexIn,
                         v.FlexOut, v.PhiIn, v.PhiOut, v.AlphaIn, v.AlphaOut, v.CoefStabilityIn,
                         v.CoefStabilityOut, v.CoefFlexIn, v.CoefFlexOut, v.CoefUserFlexIn, v.CoefUserFlexOut})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(c.UpperChord.LefIn, 3); // d, although the largest force is at an end member
}

TEST(CheckStress, GivesTheZeroRecordMarkedAsFailedAfterAnError)
{
    const Solved example = type2Example();
    // Type 5 has no solver, so the result stays an empty TrussResult.
    const Solved unsolved{trussInput(5, 8, 24, 2, 3), TrussResult{}};
    TrussInput unbraced = example.input;
    unbraced.UpPoyasBracing = 0; // out-of-plane length 0 for the compressed upper chord
    SectionSet channelChord = standardSections();
    // A channel is chosen because, per the GetLimitFlex cases, a single angle of length 0 gets no
    // complaint while a channel does.
    channelChord.UpperChord = section(Channel, 10, 40, 90);

    // Message texts are compared character for character, including the leading blank.
    const std::string err11 = " Err # 11 Discription : Division by zero";
    const struct {
        const char* name;
        Solved solved;
        SectionSet sections;
        double userLimit;
        std::vector<std::string> texts;
    } cases[] = {
        {"zero result", unsolved, standardSections(), kUserLimit,
         {"Не правильно расчитана масса фермы !", " Err # 9 Discription : Subscript out of range"}},
        {"user limit 0", example, standardSections(), 0, {err11}},
        {"section without area", example,
         [] {
             SectionSet s = standardSections();
             s.Diagonals.Profile.A = 0;
             return s;
         }(),
         kUserLimit, {err11}},
        {"compressed channel of length 0", {unbraced, example.result}, channelChord, kUserLimit,
         {"Ошибочное значение длинны стержня (<=0)!", err11}},
    };
    // In every case the record is the zero one marked as failed, and the messages match in count,
    // text, title and icon.
    for (const auto& k : cases) {
        RecordingSink sink;
        const CheckResult c = check(k.solved, sink, k.sections, false, k.userLimit);
        EXPECT_FALSE(c.Succeeded) << k.name;
        EXPECT_EQ(c.Mass, 0) << k.name;
        EXPECT_EQ(c.UpperChord.CoefStrength, 0) << k.name;
        EXPECT_EQ(c.SupportDiagonals.Section.A, 0) << k.name;
        ASSERT_EQ(sink.shown.size(), k.texts.size()) << k.name;
        for (std::size_t i = 0; i < k.texts.size(); ++i) {
            EXPECT_EQ(sink.shown[i].text, k.texts[i]) << k.name;
            EXPECT_EQ(sink.shown[i].title, kProgram) << k.name;
            EXPECT_EQ(sink.shown[i].icon, MsgIcon::Critical) << k.name;
        }
    }
}

// ---- Effective lengths ----------------------------------------------------

namespace {

// A made-up solved truss with the largest upper-chord force at a chosen member.
TrussResult madeUpResult(int upperMembers, int largestAt)
{
    TrussResult r;
    r.NodeCount = 10;
    r.PanelLength = 2;
    r.DiagonalLength = 2.5;
    r.SupportDiagonalLength = 3.5;
    r.UpperChordTotalLength = 20;
    r.UpperChordForces.assign(upperMembers, -1.0);
    // largestAt is one-based, hence the −1; at() throws if it is past the end.
    r.UpperChordForces.at(largestAt - 1) = -5.0;
    r.LowerChordForces = {1, 2, 3, 2, 1};
    r.DiagonalForces = {2, -1, 1, -1, 2};
    r.VerticalForces = {-1, -1, -1};
    return r;
}

} // namespace

TEST(CheckStress, TakesEffectiveLengthsFromTypeBracingAndTheLargestForce)
{
    // d = 2, a0 = 3, L = 20, H = 1.5, n = 8 unless said otherwise.
    const struct {
        int type, n, upBracing, downBracing, largestAt;
        double upperIn, upperOut, lowerIn, lowerOut;
    } cases[] = {
        {1, 8, 1, 1, 1, 3, 3, 2, 3},   {1, 8, 2, 2, 8, 3, 5, 2, 5},   {1, 8, 3, 3, 4, 2, 10, 2, 10},
        {1, 8, 4, 4, 2, 2, 20, 2, 20}, {2, 8, 2, 1, 4, 2, 5, 2, 2},   {2, 8, 1, 2, 4, 2, 3, 2, 4},
        {3, 8, 2, 2, 1, 2, 5, 2, 4},   {3, 2, 2, 2, 1, 2, 5, 2, 2},   {3, 8, 2, 1, 1, 2, 5, 2, 2},
        {4, 8, 2, 1, 4, 2, 5, 4, 4},   {4, 8, 2, 2, 4, 2, 5, 4, 8},   {4, 4, 2, 2, 4, 2, 5, 4, 4},
        {2, 8, 2, 3, 1, 3, 5, 2, 10},  {4, 8, 1, 4, 4, 2, 3, 4, 20},
    };
    for (const auto& k : cases) {
        TrussInput in = trussInput(k.type, k.n, 20, 1.5, 3);
        in.UpPoyasBracing = static_cast<std::int16_t>(k.upBracing);
        in.DownPoyasBracing = static_cast<std::int16_t>(k.downBracing);
        SilentSink sink;
        const CheckResult c =
            CheckStress(in, madeUpResult(8, k.largestAt), {kRy, kE, kYc, kGn, kDensity, kUserLimit},
                        [] {
                            SectionSet s;
                            for (SectionGroup g : kSectionOrder)
                                s[g] = section(SingleAngle, 10, 40, 90);
                            return s;
                        }(),
                        false, sink);
        const auto where = testing::Message() << "type " << k.type << ", n " << k.n << ", bracing "
                                              << k.upBracing << "/" << k.downBracing;
        ASSERT_TRUE(c.Succeeded) << where;
        EXPECT_DOUBLE_EQ(c.UpperChord.LefIn, k.upperIn) << where;
        EXPECT_DOUBLE_EQ(c.UpperChord.LefOut, k.upperOut) << where;
        EXPECT_DOUBLE_EQ(c.LowerChord.LefIn, k.lowerIn) << where;
        EXPECT_DOUBLE_EQ(c.LowerChord.LefOut, k.lowerOut) << where;
        // The diagonal lengths come straight from the made-up result's 2.5 and 3.5.
        EXPECT_DOUBLE_EQ(c.Diagonals.LefIn, 2.5) << where;
        EXPECT_DOUBLE_EQ(c.SupportDiagonals.LefOut, 3.5) << where;
        // Type 3 has no verticals, so their length is 0; the other types use H = 1.5.
        EXPECT_DOUBLE_EQ(c.Verticals.LefIn, k.type == 3 ? 0 : 1.5) << where;
    }
}

// ---- The steps of the checks ----------------------------------------------

TEST(CalcPhi, FollowsTheCodeFormulaInEachRange)
{
    const struct {
        double x, expected, tolerance;
    } cases[] = {
        {-1, 0, 0},         {0, 0, 0},           {1, 1 - (0.073 - 5.53 / 875), 1e-12},
        {2.5, 0.73642, 5e-6}, {4.5, 0.35494, 5e-6}, {10, 332.0 / (100 * 41), 1e-12},
        {35, 0.016939, 5e-7}, {35.0001, 0.017, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcPhi(c.x, 240, 210000), c.expected, c.tolerance) << c.x;
}

TEST(CalcAlpha, IsCappedAtOne)
{
    // 98.1·N / (phi·A·Ry·Yc): N chosen so that alpha comes out 0.5 and 1.2.
    const double unit = 0.5 * 0.5 * 10 * 240 * 1 / 98.1;
    EXPECT_NEAR(CalcAlpha(unit, 240, 10, 0.5, 1), 0.5, 1e-12);
    // 2.4 times the unit force gives 1.2, cut to exactly 1.
    EXPECT_EQ(CalcAlpha(unit * 2.4, 240, 10, 0.5, 1), 1.0);
}

TEST(GetLimitFlex, GivesTheCompressionLimitByLayoutAndLength)
{
    const struct {
        int kind;
        double alpha, length;
        double expected;
        bool complaint;
    } cases[] = {
        {SingleAngle, 0.5, 3, 180, false},  {SingleAngle, 1, 80, 150, false}, {SingleAngle, 0, 0, 210, false},
        {Channel, 0.5, 50, 150, false},     {Channel, 0.5, 50.001, 120, false}, {Channel, 1, 3, 120, false},
        {RoundTube, 0, 3, 180, false},      {Channel, 0.5, 0, 0, true},         {AnglesCross, 0.5, -1, 0, true},
    };
    // A single angle of length 0 gets 210 and no complaint, while a channel of length 0 or a cross
    // of −1 complains once and gets 0.
    for (const auto& c : cases) {
        RecordingSink sink;
        const LimitFlex limit = GetLimitFlex(section(c.kind, 1, 1, 1), c.alpha, c.length, false, sink);
        EXPECT_DOUBLE_EQ(limit.Compression, c.expected) << c.kind << " " << c.length;
        EXPECT_EQ(limit.TensionChords, 400);
        EXPECT_EQ(limit.TensionOther, 400);
        ASSERT_EQ(sink.shown.size(), c.complaint ? 1u : 0u) << c.kind << " " << c.length;
        if (c.complaint) {
            EXPECT_EQ(sink.shown[0].text, "Ошибочное значение длинны стержня (<=0)!");
            EXPECT_EQ(sink.shown[0].title, kProgram);
        }
    }
    SilentSink sink;
    // Dynamic loading lowers only the tension limits.
    const LimitFlex dynamic = GetLimitFlex(section(Channel, 1, 1, 1), 0, 3, true, sink);
    EXPECT_EQ(dynamic.TensionChords, 250);
    EXPECT_EQ(dynamic.TensionOther, 350);
}

TEST(GetSectionProps, DerivesTheSectionByLayout)
{
    // A = 5 cm², Jy = 10, Jz = 12 cm⁴, y0 = 20, z0 = 30 mm, gap 10 mm:
    // e_y = 2.5 cm, e_z = 3.5 cm.
    const struct {
        int kind;
        SectionProps expected;
    } cases[] = {
        {SingleAngle, {5, 10, 12}},
        {AnglesTeeLongLegInPlane, {10, 20, 2 * (5 * 2.5 * 2.5 + 12)}},
        {AnglesTeeLongLegOutOfPlane, {10, 24, 2 * (5 * 3.5 * 3.5 + 10)}},
        {AnglesCross, {10, 2 * (5 * 3.5 * 3.5 + 10), 2 * (5 * 2.5 * 2.5 + 12)}},
        {Channel, {5, 10, 12}},
        {IBeam, {5, 10, 12}},
        {TeeSection, {5, 10, 12}},
        {ChannelsAsI, {10, 20, 2 * (5 * 2.5 * 2.5 + 12)}},
        {TubeHeightInPlane, {5, 10, 12}},
        {TubeHeightOutOfPlane, {5, 12, 10}},
        {RoundTube, {5, 10, 12}},
        {0, {0, 0, 0}},
        {12, {0, 0, 0}},
    };
    // Each offset e is the centroid distance in cm plus half the gap: 20 mm → 2 cm + 0.5 cm = 2.5
    // cm.
    for (const auto& c : cases) {
        MemberSection s = section(c.kind, 5, 10, 12);
        s.Gap = 10;
        s.Profile.y0 = 20;
        s.Profile.z0 = 30;
        const SectionProps p = GetSectionProps(s);
        EXPECT_DOUBLE_EQ(p.A, c.expected.A) << c.kind;
        EXPECT_DOUBLE_EQ(p.JIn, c.expected.JIn) << c.kind;
        EXPECT_DOUBLE_EQ(p.JOut, c.expected.JOut) << c.kind;
    }
    // Without z0 this layout still gives JOut = 2·(5·2.5² + 12) = 86.5.
    MemberSection worked = section(AnglesTeeLongLegInPlane, 5, 10, 12);
    worked.Gap = 10;
    worked.Profile.y0 = 20;
    EXPECT_DOUBLE_EQ(GetSectionProps(worked).JOut, 86.5);
}

TEST(CalcMass, CountsPairedSectionsTwiceAndNeverGoesNegative)
{
    TrussResult r;
    r.UpperChordTotalLength = 24;
    r.LowerChordTotalLength = 18;
    r.DiagonalsTotalLength = 20;
    r.SupportDiagonalsTotalLength = 7;
    r.VerticalsTotalLength = 8;
    SectionSet s = standardSections(); // A = 10 everywhere but the verticals' 8
    s.UpperChord = section(AnglesTeeLongLegInPlane, 10, 1, 1);
    // The paired upper chord counts twice: 2·10 cm² over 24 m.
    EXPECT_NEAR(CalcMass(r, 7.85, s), (20 * 24 + 10 * 18 + 10 * 20 + 10 * 7 + 8 * 8) * 7.85 / 10000, 1e-12);
    s.UpperChord.Profile.A = -100;
    // The negative area makes the sum negative, and the result is cut to 0.
    EXPECT_EQ(CalcMass(r, 7.85, s), 0);
}

// Type 3's first and last diagonals are its support diagonals, in the mass
// as in the checks: 12 m, 6 panels, L50x5 but L125x10 support diagonals
// weigh 0.21969 t, each diagonal with its own group's section.
TEST(CalcMass, Type3WeighsItsSupportDiagonalsWithTheirOwnSection)
{
    const Design d = fixtures::type3WithHeavySupportDiagonals();
    RecordingSink sink;
    const TrussResult r = CalcNorvex(d.MainInput, sink);
    ASSERT_TRUE(sink.shown.empty());
    // Each diagonal spans half a 2 m panel across and 1.5 m up.
    const double diagonal = std::hypot(1.0, 1.5); // half a 2 m panel by 1.5 m
    EXPECT_NEAR(r.SupportDiagonalsTotalLength, 2 * diagonal, 1e-12);
    EXPECT_NEAR(r.DiagonalsTotalLength, 10 * diagonal, 1e-12);
    const double mass = CalcMass(r, 7.85, d.Sections);
    EXPECT_NEAR(mass, (4.8 * (12 + 10 + 10 * diagonal) + 24.33 * 2 * diagonal) * 7.85 / 10000,
                1e-15);
    EXPECT_NEAR(mass, 0.21969, 5e-6);
    // The mass in the checks' record is the same value CalcMass gives.
    EXPECT_EQ(CheckStress(d.MainInput, r, fixtures::defaultSteel(), d.Sections, false, sink).Mass,
              mass);

    // Of one section, the diagonals weigh what all twelve of it weigh.
    SectionSet equal = d.Sections;
    equal.SupportDiagonals = equal.Diagonals;
    EXPECT_NEAR(CalcMass(r, 7.85, equal), 4.8 * (22 + 12 * diagonal) * 7.85 / 10000, 1e-15);
}

TEST(Extremes, TakeTheFirstOfEqualValuesWithTheirOneBasedIndex)
{
    const std::vector<double> forces{3, -5, 5, -5, 1};
    const ExtremeValue largest = MaxAbsInArray(forces);
    EXPECT_EQ(largest.Value, 5);
    // The value is the absolute one; the index is that of −5, the first of the three equal
    // magnitudes.
    EXPECT_EQ(largest.Index, 2);
    const ExtremeValue smallest = MinInArray(forces);
    EXPECT_EQ(smallest.Value, -5);
    EXPECT_EQ(smallest.Index, 2);
    // An empty list throws RunError instead of giving a value.
    EXPECT_THROW(MaxAbsInArray({}), RunError);
    EXPECT_THROW(MinInArray({}), RunError);
}

TEST(InnerElements, DropsTheFirstAndTheLast)
{
    EXPECT_EQ(InnerElements({1, 2, 3, 4}), (std::vector<double>{2, 3}));
    EXPECT_EQ(InnerElements({1, 2, 3}), (std::vector<double>{2}));
    // Fewer than three elements throw, so at least one inner element always remains.
    EXPECT_THROW(InnerElements({1, 2}), RunError);
}
