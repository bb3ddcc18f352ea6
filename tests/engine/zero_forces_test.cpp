// Members that carry nothing: the dispatcher stores them as exactly 0, and the
// checks take a force that is rounding against the scale of the truss's
// loading for no force at all, so that no group is checked for compression it
// does not have. Loads over the supports alone leave every member at 0.
#include "designfixtures.h"
#include "engine.h"
#include "recording_sink.h"
#include "truss_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace pellidor;
using test::RecordingSink;
using test::kOfferedTrussTypes;
using test::offeredCounts;
using test::trussInput;

namespace {

SectionSet singleAngles()
{
    SectionSet s;
    for (SectionGroup g : kSectionOrder) {
        s[g].SectKind = SingleAngle;
        s[g].Profile.A = 6.2;
        s[g].Profile.Jy = 36;
        s[g].Profile.Jz = 9.4;
    }
    return s;
}

SteelValues steel(double userLimit = 400)
{
    return {240, 210000, 0.9, 1, 7.85, userLimit};
}

CheckResult check(const TrussInput& in, const TrussResult& r)
{
    RecordingSink sink;
    CheckResult c = CheckStress(in, r, steel(), singleAngles(), false, sink);
    EXPECT_TRUE(c.Succeeded);
    return c;
}

// Type 1, L 30, H 3, a0 3.5, 1 t/m on every upper panel.
TrussInput upperLoadedType1Truss(int n)
{
    TrussInput in = trussInput(1, n, 30, 3, 3.5);
    in.Qup.assign(in.Qup.size(), 1.0);
    return in;
}

struct LoadCase {
    const char* name;
    void (*apply)(TrussInput&);
};

void fill(std::vector<double>& loads, double value)
{
    loads.assign(loads.size(), value);
}

const LoadCase kLoadCases[] = {
    {"upper panels", [](TrussInput& in) { fill(in.Qup, 1.0); }},
    {"lower panels", [](TrussInput& in) { fill(in.Qdwn, 0.7); }},
    {"both chords", [](TrussInput& in) { fill(in.Qup, 1.3); fill(in.Qdwn, 0.0417); }},
    {"upper nodes", [](TrussInput& in) { fill(in.Pup, 2.5); }},
    {"lower nodes", [](TrussInput& in) { fill(in.Pdwn, 1.1); }},
    {"own weight taken out again", [](TrussInput& in) {
         for (double& q : in.Qup)
             q = (1.0 + 0.0412) - 0.0412;
     }},
    {"one upper node", [](TrussInput& in) { in.Pup[in.Pup.size() / 3] = 4.0; }},
    {"left half", [](TrussInput& in) {
         for (std::size_t i = 0; i < in.Qup.size() / 2; ++i)
             in.Qup[i] = 0.9;
     }},
};

void scale(TrussInput& in, double factor)
{
    for (std::vector<double>* loads : {&in.Pup, &in.Qup, &in.Pdwn, &in.Qdwn})
        for (double& load : *loads)
            load *= factor;
}

struct Geometry {
    double span, height, supportPanel;
};
const Geometry kGeometries[] = {{30, 3, 3.5}, {20, 1.5, 2}, {24, 2, 3}, {36, 3.2, 4.4}};

} // namespace

TEST(ZeroForces, TheEndLowerChordMembersOfType1AreExactlyZero)
{
    for (int n : offeredCounts(1)) {
        for (const Geometry& g : kGeometries) {
            for (const LoadCase& load : kLoadCases) {
                TrussInput in = trussInput(1, n, g.span, g.height, g.supportPanel);
                load.apply(in);
                RecordingSink sink;
                const TrussResult r = CalcNorvex(in, sink);
                ASSERT_TRUE(sink.shown.empty());
                EXPECT_TRUE(r.EquilibriumOk);
                EXPECT_EQ(r.LowerChordForces.front(), 0.0) << "n = " << n << ", " << load.name;
                EXPECT_EQ(r.LowerChordForces.back(), 0.0) << "n = " << n << ", " << load.name;
            }
        }
    }
}

// One case of the sweep: a truss of each offered type, offered panel count,
// geometry and load case.
struct SweepCase {
    int type;
    int n;
    const Geometry& geometry;
    const LoadCase& load;
    TrussInput input;
};

template <typename Visit>
void forEverySweepCase(Visit visit)
{
    for (int type : kOfferedTrussTypes) {
        for (int n : offeredCounts(type))
            for (const Geometry& g : kGeometries)
                for (const LoadCase& load : kLoadCases) {
                    SweepCase c{type, n, g, load, trussInput(type, n, g.span, g.height, g.supportPanel)};
                    load.apply(c.input);
                    visit(c);
                }
    }
}

// Every force the dispatcher stores, in the group lists and in the force
// matrix, is exactly 0 or more than negligible against the truss's largest.
TEST(ZeroForces, NoStoredForceIsRoundingNoise)
{
    int exactZeros = 0;
    forEverySweepCase([&](const SweepCase& c) {
        RecordingSink sink;
        const TrussResult r = CalcNorvex(c.input, sink);
        ASSERT_TRUE(sink.shown.empty());
        const std::vector<double>* lists[] = {&r.UpperChordForces, &r.LowerChordForces,
                                              &r.DiagonalForces, &r.VerticalForces};
        double largest = 0.0;
        for (const auto* list : lists)
            for (double force : *list)
                largest = std::max(largest, std::abs(force));
        ASSERT_GT(largest, 0.0);
        int noise = 0;
        const auto count = [&](double force) {
            exactZeros += force == 0.0;
            noise += force != 0.0 && std::abs(force) <= kNegligibleForce * largest;
        };
        for (const auto* list : lists)
            std::for_each(list->begin(), list->end(), count);
        for (int a = 1; a <= r.Forces.size(); ++a)
            for (int b = 1; b <= r.Forces.size(); ++b)
                count(r.Forces.at(a, b));
        EXPECT_EQ(noise, 0) << "type " << c.type << ", n = " << c.n << ", span "
                            << c.geometry.span << ", " << c.load.name;
    });
    EXPECT_GT(exactZeros, 0);
}

// Type 3, 7 panels, 1 t/m on every upper panel: the two diagonals at mid-span
// carry nothing and are stored as exactly 0, not as the few 1e-15 t the
// subtractions leave of them.
TEST(ZeroForces, TheMidSpanDiagonalsOfType3WithSevenPanelsAreExactlyZero)
{
    TrussInput in = trussInput(3, 7, 20, 1.5, 20.0 / 7);
    in.Qup.assign(in.Qup.size(), 1.0);
    RecordingSink sink;
    const TrussResult r = CalcNorvex(in, sink);
    ASSERT_EQ(r.DiagonalForces.size(), 14u);
    EXPECT_EQ(r.DiagonalForces[6], 0.0);
    EXPECT_EQ(r.DiagonalForces[7], 0.0);
    EXPECT_GT(std::abs(r.DiagonalForces[5]), 1.0);
}

// A lower chord in tension only is checked against the tension limit, not
// for stability.
TEST(ZeroForces, ALowerChordInTensionOnlyIsCheckedAgainstTheTensionLimitAlone)
{
    for (int n : {6, 8}) {
        SCOPED_TRACE(n);
        const TrussInput in = upperLoadedType1Truss(n);
        RecordingSink sink;
        const TrussResult r = CalcNorvex(in, sink);
        const GroupCheck lower = check(in, r).LowerChord;
        EXPECT_EQ(lower.MinForce.Value, 0.0);
        EXPECT_EQ(lower.MinForce.Index, 0);
        EXPECT_EQ(lower.CoefStabilityIn, 0.0);
        EXPECT_EQ(lower.CoefStabilityOut, 0.0);
        EXPECT_EQ(lower.LimitOut.TensionChords, 400);
        EXPECT_NEAR(lower.CoefFlexOut, lower.FlexOut / 400, 1e-12);
        EXPECT_NEAR(lower.CoefFlexIn, lower.FlexIn / 400, 1e-12);
    }
}

namespace {

// A solved truss whose forces are then set by hand, as a result made some
// other way than by the dispatcher would hold them.
struct HandForces {
    TrussInput input;
    TrussResult result;
    double largest = 0.0; // the largest force as solved
};

HandForces solved(const TrussInput& in)
{
    RecordingSink sink;
    HandForces f{in, CalcNorvex(in, sink)};
    for (const auto* list : {&f.result.UpperChordForces, &f.result.LowerChordForces,
                             &f.result.DiagonalForces, &f.result.VerticalForces})
        for (double force : *list)
            f.largest = std::max(f.largest, std::abs(force));
    return f;
}

void setEvery(std::vector<double>& forces, double value)
{
    forces.assign(forces.size(), value);
}

} // namespace

// A force within kNegligibleForce of the scale of the truss's loading (its
// largest force, or the sum of its node loads where that is larger) is no
// force for the checks, also in a result made some other way than by the
// dispatcher; above it a force counts, however small.
TEST(ZeroForces, ANegligibleForceIsNoForceForTheChecks)
{
    const CheckGroup every[] = {CheckGroup::UpperChord, CheckGroup::LowerChord,
                                CheckGroup::Verticals, CheckGroup::Diagonals,
                                CheckGroup::SupportDiagonals};
    const struct {
        const char* name;
        HandForces forces;
        void (*spoil)(HandForces&);
        std::vector<CheckGroup> groups;
        bool compressionCounts;
        bool nothingCarried = false; // every force of the groups negligible
    } cases[] = {
        {"verticals at half the threshold of the largest force", solved(upperLoadedType1Truss(8)),
         [](HandForces& f) { setEvery(f.result.VerticalForces, -0.5e-9 * f.largest); },
         {CheckGroup::Verticals}, false, true},
        {"one lower chord member at -1e-14 t", solved(upperLoadedType1Truss(8)),
         [](HandForces& f) { f.result.LowerChordForces.front() = -1e-14; },
         {CheckGroup::LowerChord}, false},
        {"verticals at twice the threshold of the largest force", solved(upperLoadedType1Truss(8)),
         [](HandForces& f) { setEvery(f.result.VerticalForces, -2e-9 * f.largest); },
         {CheckGroup::Verticals}, true},
        // No member carries 0.7 t standing over a support: what the
        // subtractions leave is residue against the node load, not against
        // the residue of the other members.
        {"every force near 1e-16 t under a node load of 0.7 t",
         solved(fixtures::loadOverTheSupport(0.7).MainInput),
         [](HandForces& f) {
             for (auto* list : {&f.result.UpperChordForces, &f.result.LowerChordForces,
                                &f.result.DiagonalForces, &f.result.VerticalForces})
                 for (std::size_t k = 0; k < list->size(); ++k)
                     (*list)[k] = k % 2 ? 1.1e-16 : -1.8e-16;
         },
         {std::begin(every), std::end(every)}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandForces f = c.forces;
        c.spoil(f);
        const CheckResult checks = check(f.input, f.result);
        for (CheckGroup group : c.groups) {
            SCOPED_TRACE(static_cast<int>(group));
            const GroupCheck& g = checks[group];
            EXPECT_EQ(g.MinForce.Value < 0.0, c.compressionCounts);
            if (c.compressionCounts)
                continue;
            EXPECT_EQ(g.MinForce.Index, 0);
            EXPECT_EQ(g.CoefStabilityIn, 0.0);
            EXPECT_EQ(g.CoefStabilityOut, 0.0);
            if (c.nothingCarried) {
                EXPECT_EQ(g.MaxAbsForce.Value, 0.0);
                EXPECT_EQ(g.CoefStrength, 0.0);
            }
        }
    }
}

// Forces under loads scaled by a factor are the same forces scaled, but their
// rounding is not: a group's compression branch must not follow it.
TEST(ZeroForces, NoGroupsCompressionBranchDependsOnRounding)
{
    const CheckGroup groups[] = {CheckGroup::UpperChord, CheckGroup::LowerChord,
                                 CheckGroup::Verticals, CheckGroup::Diagonals,
                                 CheckGroup::SupportDiagonals};
    int compared = 0;
    forEverySweepCase([&](const SweepCase& c) {
        const TrussInput& in = c.input;
        RecordingSink sink;
        const CheckResult base = check(in, CalcNorvex(in, sink));
        for (double factor : {0.7, 3.0, 1.0 / 3.0, 1.1}) {
            TrussInput scaled = in;
            scale(scaled, factor);
            const CheckResult other = check(scaled, CalcNorvex(scaled, sink));
            for (CheckGroup group : groups) {
                EXPECT_EQ(base[group].MinForce.Value < 0, other[group].MinForce.Value < 0)
                    << "type " << c.type << ", n = " << c.n << ", span " << c.geometry.span
                    << ", " << c.load.name << ", factor " << factor << ", group "
                    << static_cast<int>(group);
                ++compared;
            }
        }
        ASSERT_TRUE(sink.shown.empty());
    });
    EXPECT_GT(compared, 10000);
}

// ---- Loads over the supports only -----------------------------------------

namespace {

// Every force of the lists and of the matrix that is not exactly 0.
std::vector<std::string> nonzeroForces(const TrussResult& r)
{
    std::vector<std::string> found;
    const std::pair<const char*, const std::vector<double>*> lists[] = {
        {"upper chord", &r.UpperChordForces},
        {"lower chord", &r.LowerChordForces},
        {"diagonal", &r.DiagonalForces},
        {"vertical", &r.VerticalForces}};
    for (const auto& [name, list] : lists)
        for (std::size_t k = 0; k < list->size(); ++k)
            if ((*list)[k] != 0.0)
                found.push_back(std::string(name) + " " + std::to_string(k + 1) + ": " +
                                std::to_string((*list)[k]));
    for (int a = 1; a <= r.Forces.size(); ++a)
        for (int b = 1; b <= r.Forces.size(); ++b)
            if (r.Forces.at(a, b) != 0.0)
                found.push_back("matrix " + std::to_string(a) + "-" + std::to_string(b));
    return found;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += text + "; ";
    return all;
}

CheckResult checkedDesign(const Design& d)
{
    RecordingSink sink;
    const TrussResult r = CalcNorvex(d.MainInput, sink);
    const CheckResult c =
        CheckStress(d.MainInput, r, readSteelValues(d.Steel), d.Sections, false, sink);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(c.Succeeded);
    return c;
}

} // namespace

// Type 2, 24 m by 1.5 m, 10 panels, 0.7 t at upper node 0, over the left
// support: every member carries exactly 0 (not the 1.8e-16 t the
// subtractions leave), so the lower chord is checked in tension, and passes
// as it does under 1 t.
TEST(LoadsOverTheSupports, APointLoadOverASupportLeavesEveryMemberAtExactlyZero)
{
    RecordingSink sink;
    const TrussResult r = CalcNorvex(fixtures::loadOverTheSupport(0.7).MainInput, sink);
    ASSERT_TRUE(sink.shown.empty());
    ASSERT_EQ(r.UpperChordForces.size(), 10u);
    ASSERT_EQ(r.LowerChordForces.size(), 8u);
    EXPECT_EQ(nonzeroForces(r), std::vector<std::string>{});
    EXPECT_NEAR(r.Ra, 0.7, 1e-15);
    EXPECT_NEAR(r.Rb, 0.0, 1e-15);

    const GroupCheck lower = checkedDesign(fixtures::loadOverTheSupport(0.7)).LowerChord;
    const GroupCheck lowerUnderOneTonne = checkedDesign(fixtures::loadOverTheSupport(1.0)).LowerChord;
    EXPECT_EQ(lower.MinForce.Index, 0);
    EXPECT_EQ(lower.CoefStabilityOut, 0.0);
    EXPECT_EQ(lower.CoefFlexOut, lowerUnderOneTonne.CoefFlexOut);
    EXPECT_EQ(lower.CoefUserFlexOut, lowerUnderOneTonne.CoefUserFlexOut);
    // Out of the plane: 12 m between the braced nodes against 400 and 399.
    EXPECT_GT(lower.CoefUserFlexOut, 0.98);
    EXPECT_LT(lower.CoefUserFlexOut, 0.99);
    EXPECT_LT(lower.CoefFlexOut, lower.CoefUserFlexOut);
}

namespace {

// Loads on the two nodes that stand on the supports, the left and the right.
struct SupportLoadCase {
    const char* name;
    double left, right;
};

const SupportLoadCase kSupportLoadCases[] = {
    {"0.7 t on the left support", 0.7, 0.0},
    {"0.7 t on the right support", 0.0, 0.7},
    {"0.3 t and 1/3 t", 0.3, 1.0 / 3.0},
    {"123.4 t and 0.01 t", 123.4, 0.01},
    {"1.1 t and 2.9 t", 1.1, 2.9},
};

// The node loads of the chord that rests on the supports: the lower chord
// where it reaches them (type 1, whose end verticals carry a load on the
// upper chord's end nodes down), else the upper chord.
std::vector<double>& supportedChordLoads(TrussInput& in, const TrussNodes& nodes,
                                         const std::vector<TrussNode>*& chord)
{
    if (nodes.lower.front().x == 0.0) {
        chord = &nodes.lower;
        return in.Pdwn;
    }
    chord = &nodes.upper;
    return in.Pup;
}

} // namespace

// Every type, offered panel count and geometry with loads on its support
// nodes only: every force of the lists and the matrix is exactly 0, and no
// group is checked for compression.
TEST(LoadsOverTheSupports, LeaveEveryMemberOfEveryTrussAtExactlyZero)
{
    int solved = 0;
    for (int type : kOfferedTrussTypes) {
        for (int n : offeredCounts(type)) {
            for (const Geometry& g : kGeometries) {
                for (const SupportLoadCase& load : kSupportLoadCases) {
                    TrussInput in = trussInput(type, n, g.span, g.height, g.supportPanel);
                    const TrussNodes nodes = trussNodes(in);
                    const std::vector<TrussNode>* chord = nullptr;
                    std::vector<double>& loads = supportedChordLoads(in, nodes, chord);
                    ASSERT_EQ(chord->front().x, 0.0);
                    ASSERT_EQ(chord->back().x, in.Span);
                    loads.front() = load.left;
                    loads.back() = load.right;
                    const std::string name = "type " + std::to_string(type) + ", n = " +
                                             std::to_string(n) + ", span " +
                                             std::to_string(g.span) + ", " + load.name;
                    RecordingSink sink;
                    const TrussResult r = CalcNorvex(in, sink);
                    ASSERT_TRUE(sink.shown.empty()) << name;
                    ASSERT_FALSE(r.UpperChordForces.empty()) << name;
                    EXPECT_TRUE(r.EquilibriumOk) << name;
                    EXPECT_NEAR(r.Ra, load.left, 1e-12 * 123.4) << name;
                    EXPECT_NEAR(r.Rb, load.right, 1e-12 * 123.4) << name;
                    EXPECT_EQ(joined(nonzeroForces(r)), "") << name;
                    const CheckResult c = check(in, r);
                    for (CheckGroup group : {CheckGroup::UpperChord, CheckGroup::LowerChord,
                                             CheckGroup::Verticals, CheckGroup::Diagonals,
                                             CheckGroup::SupportDiagonals})
                        EXPECT_EQ(c[group].MinForce.Index, 0)
                            << name << ", group " << static_cast<int>(group);
                    ++solved;
                }
            }
        }
    }
    EXPECT_GT(solved, 1000);
}
