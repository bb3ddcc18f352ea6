// The solver dispatcher and the truss solvers: worked examples, member
// listings, failures, and equilibrium over many generated load cases.
#include "engine.h"
#include "recording_sink.h"
#include "truss_fixtures.h"
#include "truss_listings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <utility>

using namespace pellidor;
using test::RecordingSink;
using test::trussInput;

namespace {

using Loads = std::function<void(TrussInput&)>;
using List = std::vector<double>;

struct TotalLengths {
    double upper, lower, supportDiagonals, diagonals, verticals;
};

// The force of the member between two joints.
struct Cell {
    int a, b;
    double force;
};

struct Example {
    const char* name;
    int type, n;
    double span, height, supportPanel;
    Loads loads;
    double Ra, Rb;
    std::optional<List> upper = {}, lower = {}, diagonals = {}, verticals = {};
    std::optional<List> upperNodeLoads = {}, lowerNodeLoads = {};
    std::vector<Cell> cells = {};
    std::optional<TotalLengths> totals = {};
    double tolerance = 1e-3;
};

Loads upperPanels(double q)
{
    return [q](TrussInput& in) { in.Qup.assign(in.Qup.size(), q); };
}
Loads lowerPanels(double q)
{
    return [q](TrussInput& in) { in.Qdwn.assign(in.Qdwn.size(), q); };
}
Loads upperNodes(double p)
{
    return [p](TrussInput& in) { in.Pup.assign(in.Pup.size(), p); };
}
Loads at(std::vector<double> TrussInput::*array, int index, double value)
{
    return [=](TrussInput& in) { (in.*array).at(index) = value; };
}
Loads both(Loads first, Loads second)
{
    return [=](TrussInput& in) {
        first(in);
        second(in);
    };
}

const Example kExamples[] = {
    // Type 1
    {.name = "type 1, n = 8, 1 t/m on the upper chord", .type = 1, .n = 8, .span = 20, .height = 1.5,
     .supportPanel = 2, .loads = upperPanels(1), .Ra = 10, .Rb = 10,
     .upper = List{-12, -23.852, -30.963, -33.333, -33.333, -30.963, -23.852, -12},
     .lower = List{0, 12, 23.852, 30.963, 30.963, 23.852, 12, 0},
     .diagonals = List{15, 13.598, 8.159, 2.720, 2.720, 8.159, 13.598, 15},
     .verticals = List{-10, -9, -6.667, -4, -2.667, -4, -6.667, -9, -10}},
    {.name = "type 1, n = 4, 1 t/m on the upper chord", .type = 1, .n = 4, .span = 20, .height = 1.5,
     .supportPanel = 2, .loads = upperPanels(1), .Ra = 10, .Rb = 10,
     .totals = TotalLengths{20, 20, 2 * 2.5, 2 * 8.1394102980, 5 * 1.5}},
    {.name = "type 1, load over the left support", .type = 1, .n = 8, .span = 20, .height = 1.5,
     .supportPanel = 2, .loads = at(&TrussInput::Pup, 0, 5), .Ra = 5, .Rb = 0, .upper = List(8, 0.0),
     .lower = List(8, 0.0), .diagonals = List(8, 0.0), .verticals = List{-5, 0, 0, 0, 0, 0, 0, 0, 0}},
    {.name = "type 1, load over the right support", .type = 1, .n = 8, .span = 20, .height = 1.5,
     .supportPanel = 2, .loads = at(&TrussInput::Pup, 8, 5), .Ra = 0, .Rb = 5, .upper = List(8, 0.0),
     .lower = List(8, 0.0), .diagonals = List(8, 0.0), .verticals = List{0, 0, 0, 0, 0, 0, 0, 0, -5}},
    {.name = "type 1, load on the left support itself", .type = 1, .n = 8, .span = 20, .height = 1.5,
     .supportPanel = 2, .loads = at(&TrussInput::Pdwn, 0, 5), .Ra = 5, .Rb = 0, .upper = List(8, 0.0),
     .lower = List(8, 0.0), .diagonals = List(8, 0.0), .verticals = List(9, 0.0)},
    {.name = "type 1, load on the last regular upper panel", .type = 1, .n = 8, .span = 20,
     .height = 1.5, .supportPanel = 2, .loads = at(&TrussInput::Qup, 6, 1), .Ra = 0.4444, .Rb = 2.2222,
     .upperNodeLoads = List{0, 0, 0, 0, 0, 0, 4.0 / 3, 4.0 / 3, 0}},

    // Type 2
    {.name = "type 2, n = 4, mid-span load", .type = 2, .n = 4, .span = 12, .height = 1.5,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 2, 10), .Ra = 5, .Rb = 5,
     .upper = List{-10, -20, -20, -10}, .lower = List{10, 10},
     .diagonals = List{11.1803, 11.1803, 11.1803, 11.1803}, .verticals = List{-5, -10, -5},
     .totals = TotalLengths{12, 6, 6.7082, 6.7082, 4.5}},
    {.name = "type 2, n = 8, 1 t at every upper node", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = upperNodes(1), .Ra = 4.5, .Rb = 4.5,
     .upper = List{-5.25, -9, -11.25, -12, -12, -11.25, -9, -5.25},
     .lower = List{5.25, 9, 11.25, 11.25, 9, 5.25},
     .diagonals = List{6.3097, 4.5069, 2.7042, 0.9014, 0.9014, 2.7042, 4.5069, 6.3097},
     .verticals = List{-3.5, -2.5, -1.5, -1, -1.5, -2.5, -3.5}},
    {.name = "type 2, lower node 1 loaded", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pdwn, 1, 5), .Ra = 3.75, .Rb = 1.25,
     .lowerNodeLoads = List{0, 5, 0, 0, 0, 0, 0}},
    {.name = "type 2, lower node right of mid-span loaded", .type = 2, .n = 8, .span = 24,
     .height = 2, .supportPanel = 3, .loads = at(&TrussInput::Pdwn, 4, 5), .Ra = 1.875, .Rb = 3.125,
     .cells = {{10, 11, 1.875}, {11, 12, 5.6337}, {13, 14, 5.6337}, {15, 16, 5.6337}}},
    {.name = "type 2, 1 t/m on the upper chord", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = upperPanels(1), .Ra = 12, .Rb = 12,
     .upperNodeLoads = List{1.5, 3, 3, 3, 3, 3, 3, 3, 1.5}},
    {.name = "type 2, 1 t/m on the lower chord", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = lowerPanels(1), .Ra = 9, .Rb = 9,
     .lowerNodeLoads = List{1.5, 3, 3, 3, 3, 3, 1.5}},
    {.name = "type 2, load over the left support", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 0, 7), .Ra = 7, .Rb = 0, .upper = List(8, 0.0),
     .lower = List(6, 0.0), .diagonals = List(8, 0.0), .verticals = List(7, 0.0)},
    {.name = "type 2, load over the right support", .type = 2, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 8, 7), .Ra = 0, .Rb = 7, .upper = List(8, 0.0),
     .lower = List(6, 0.0), .diagonals = List(8, 0.0), .verticals = List(7, 0.0)},

    // Type 3
    {.name = "type 3, n = 4, mid-span load", .type = 3, .n = 4, .span = 12, .height = 1.5,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 2, 10), .Ra = 5, .Rb = 5,
     .upper = List{-5, -15, -15, -5}, .lower = List{10, 20, 10},
     .diagonals = List{7.0711, -7.0711, 7.0711, -7.0711, -7.0711, 7.0711, -7.0711, 7.0711},
     .verticals = List{0, 0, 0, 0}, .totals = TotalLengths{12, 9, 4.2426, 12.7279, 0}},
    {.name = "type 3, odd n, 1 t at every upper node", .type = 3, .n = 3, .span = 9, .height = 1.5,
     .supportPanel = 3, .loads = upperNodes(1), .Ra = 2, .Rb = 2, .upper = List{-1, -2, -1},
     .lower = List{2, 2}, .diagonals = List{1.4142, -1.4142, 0, 0, -1.4142, 1.4142}},
    {.name = "type 3, odd n, mid-span lower node loaded", .type = 3, .n = 3, .span = 9,
     .height = 1.5, .supportPanel = 3, .loads = at(&TrussInput::Pdwn, 1, 6), .Ra = 3, .Rb = 3,
     .upper = List{-3, -9, -3}, .lower = List{6, 6},
     .diagonals = List{4.2426, -4.2426, 4.2426, 4.2426, -4.2426, 4.2426}},
    {.name = "type 3, n = 2", .type = 3, .n = 2, .span = 6, .height = 1.5, .supportPanel = 3,
     .loads = at(&TrussInput::Pup, 1, 4), .Ra = 2, .Rb = 2, .upper = List{-2, -2}, .lower = List{4},
     .diagonals = List{2.8284, -2.8284, -2.8284, 2.8284}},
    {.name = "type 3, 1 t/m on both chords", .type = 3, .n = 4, .span = 12, .height = 1.5,
     .supportPanel = 3, .loads = both(upperPanels(1), lowerPanels(1)), .Ra = 10.5, .Rb = 10.5,
     .upperNodeLoads = List{1.5, 3, 3, 3, 1.5}, .lowerNodeLoads = List{1.5, 3, 3, 1.5}},

    // Type 4
    {.name = "type 4, n = 4, mid-span load", .type = 4, .n = 4, .span = 12, .height = 1.5,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 2, 10), .Ra = 5, .Rb = 5,
     .upper = List{-10, -10, -10, -10}, .lower = List{20},
     .diagonals = List{11.1803, -11.1803, -11.1803, 11.1803}, .verticals = List{0, 0},
     .totals = TotalLengths{12, 6, 6.7082, 6.7082, 3}},
    {.name = "type 4, n = 8, 1 t at every upper node", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = upperNodes(1), .Ra = 4.5, .Rb = 4.5,
     .upper = List{-5.25, -5.25, -11.25, -11.25, -11.25, -11.25, -5.25, -5.25},
     .lower = List{9, 12, 9},
     .diagonals = List{6.3097, -4.5069, 2.7042, -0.9014, -0.9014, 2.7042, -4.5069, 6.3097},
     .verticals = List{-1, -1, -1, -1}, .totals = TotalLengths{24, 18, 7.2111, 21.6333, 8}},
    {.name = "type 4, lower node 1 loaded", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pdwn, 1, 5), .Ra = 3.125, .Rb = 1.875,
     .lower = List{9.375, 11.25, 5.625}, .verticals = List{0, 0, 0, 0},
     .lowerNodeLoads = List{0, 5, 0, 0}},
    {.name = "type 4, last lower node loaded", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pdwn, 3, 5), .Ra = 0.625, .Rb = 4.375,
     .cells = {{12, 13, 7.8871}}},
    {.name = "type 4, 1 t/m on the upper chord", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = upperPanels(1), .Ra = 12, .Rb = 12,
     .upperNodeLoads = List{1.5, 3, 3, 3, 3, 3, 3, 3, 1.5}},
    {.name = "type 4, 1 t/m on the lower chord", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = lowerPanels(1), .Ra = 9, .Rb = 9,
     .lowerNodeLoads = List{3, 6, 6, 3}, .cells = {{6, 7, 0}, {7, 9, 0}}},
    {.name = "type 4, n = 6, load on the mid-span vertical", .type = 4, .n = 6, .span = 18,
     .height = 1.5, .supportPanel = 3, .loads = at(&TrussInput::Pup, 3, 6), .Ra = 3, .Rb = 3,
     .lower = List{12, 12}, .verticals = List{0, -6, 0}},
    {.name = "type 4, load over the left support", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 0, 7), .Ra = 7, .Rb = 0, .upper = List(8, 0.0),
     .lower = List(3, 0.0), .diagonals = List(8, 0.0), .verticals = List(4, 0.0)},
    {.name = "type 4, load over the right support", .type = 4, .n = 8, .span = 24, .height = 2,
     .supportPanel = 3, .loads = at(&TrussInput::Pup, 8, 7), .Ra = 0, .Rb = 7, .upper = List(8, 0.0),
     .lower = List(3, 0.0), .diagonals = List(8, 0.0), .verticals = List(4, 0.0)},
};

class WorkedExample : public testing::TestWithParam<Example> {};

} // namespace

TEST_P(WorkedExample, GivesTheReactionsAndForceLists)
{
    const Example& e = GetParam();
    SCOPED_TRACE(e.name);
    TrussInput in = trussInput(e.type, e.n, e.span, e.height, e.supportPanel);
    e.loads(in);
    RecordingSink sink;
    const TrussResult r = CalcNorvex(in, sink);

    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(r.EquilibriumOk);
    EXPECT_NEAR(r.Ra, e.Ra, e.tolerance);
    EXPECT_NEAR(r.Rb, e.Rb, e.tolerance);
    if (e.upper)
        test::expectValues(r.UpperChordForces, *e.upper, e.tolerance, "upper chord");
    if (e.lower)
        test::expectValues(r.LowerChordForces, *e.lower, e.tolerance, "lower chord");
    if (e.diagonals)
        test::expectValues(r.DiagonalForces, *e.diagonals, e.tolerance, "diagonals");
    if (e.verticals)
        test::expectValues(r.VerticalForces, *e.verticals, e.tolerance, "verticals");
    if (e.upperNodeLoads)
        test::expectValues(r.UpperNodeLoads, *e.upperNodeLoads, e.tolerance, "upper node loads");
    if (e.lowerNodeLoads)
        test::expectValues(r.LowerNodeLoads, *e.lowerNodeLoads, e.tolerance, "lower node loads");
    for (const Cell& c : e.cells)
        EXPECT_NEAR(r.Forces.at(c.a, c.b), c.force, e.tolerance) << c.a << "-" << c.b;
    if (e.totals) {
        EXPECT_NEAR(r.UpperChordTotalLength, e.totals->upper, e.tolerance);
        EXPECT_NEAR(r.LowerChordTotalLength, e.totals->lower, e.tolerance);
        EXPECT_NEAR(r.SupportDiagonalsTotalLength, e.totals->supportDiagonals, e.tolerance);
        EXPECT_NEAR(r.DiagonalsTotalLength, e.totals->diagonals, e.tolerance);
        EXPECT_NEAR(r.VerticalsTotalLength, e.totals->verticals, e.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, WorkedExample, testing::ValuesIn(kExamples),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- Member listings ------------------------------------------------------

namespace {

using test::Listing;
using test::kListings;
using test::loadEverything;

class MemberListing : public testing::TestWithParam<Listing> {};

} // namespace

TEST_P(MemberListing, PutsEachMemberInBothMatrixCellsAndItsListInOrder)
{
    const Listing& l = GetParam();
    TrussInput in = trussInput(l.type, l.n, 24, 2, 3);
    loadEverything(in, 7);
    RecordingSink sink;
    const TrussResult r = CalcNorvex(in, sink);
    ASSERT_TRUE(sink.shown.empty());

    std::set<std::pair<int, int>> members;
    const auto check = [&](const std::vector<double>& list, const test::Pairs& pairs, const char* what) {
        ASSERT_EQ(list.size(), pairs.size()) << what;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const auto [a, b] = pairs[k];
            EXPECT_EQ(r.Forces.at(a, b), list[k]) << what << " member " << a << "-" << b;
            EXPECT_EQ(r.Forces.at(b, a), list[k]) << what << " member " << b << "-" << a;
            members.insert({a, b});
            members.insert({b, a});
        }
    };
    check(r.UpperChordForces, l.upper, "upper chord");
    check(r.LowerChordForces, l.lower, "lower chord");
    check(r.DiagonalForces, l.diagonals, "diagonals");
    if (l.type == 3)
        test::expectValues(r.VerticalForces, List(l.n, 0.0), 0.0, "verticals");
    else
        check(r.VerticalForces, l.verticals, "verticals");

    for (int a = 1; a <= r.NodeCount; ++a) {
        for (int b = 1; b <= r.NodeCount; ++b) {
            if (!members.count({a, b})) {
                EXPECT_EQ(r.Forces.at(a, b), 0.0) << "no member " << a << "-" << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, MemberListing, testing::ValuesIn(kListings),
                         [](const auto& info) {
                             return "type" + std::to_string(info.param.type) + "_n" +
                                    std::to_string(info.param.n);
                         });

TEST(Type3Solver, DoesNotReadTheSupportPanelLength)
{
    TrussInput in = trussInput(3, 6, 18, 1.5, 3);
    loadEverything(in, 3);
    TrussInput without = in;
    without.SupportPanelLength = 0;
    SilentSink sink;
    const TrussResult r = CalcNorvex(in, sink);
    const TrussResult s = CalcNorvex(without, sink);
    EXPECT_EQ(r.DiagonalForces, s.DiagonalForces);
    EXPECT_EQ(r.UpperChordForces, s.UpperChordForces);
    EXPECT_EQ(r.LowerChordForces, s.LowerChordForces);
    EXPECT_EQ(r.Ra, s.Ra);
    EXPECT_EQ(r.DiagonalsTotalLength, s.DiagonalsTotalLength);
}

// ---- Failures -------------------------------------------------------------

namespace {

struct Failure {
    const char* name;
    TrussInput input;
    const char* title;
    const char* text;
};

TrussInput withShortArray(TrussInput in)
{
    in.Qdwn.pop_back();
    return in;
}

TrussInput withHugeLoads(TrussInput in)
{
    in.Pup.assign(in.Pup.size(), 1e308);
    return in;
}

// A panel count beyond what the window offers, with loads sized for 8 panels.
TrussInput withPanels(TrussInput in, int n)
{
    in.PanelCount = n;
    return in;
}

const Failure kFailures[] = {
    {"type 0", trussInput(0, 8, 24, 2, 3), "Norvex's error", "Неизвестный тип фермы, расчет не возможен "},
    {"type 11", trussInput(11, 8, 24, 2, 3), "Norvex's error", "Неизвестный тип фермы, расчет не возможен "},
    {"type 1, n = 2", trussInput(1, 2, 24, 2, 3), "CalcNorvex1", " Err # 11 Discription : Division by zero"},
    {"type 1, n = 5", trussInput(1, 5, 24, 2, 3), "CalcNorvex1", " Err # 9 Discription : Subscript out of range"},
    {"type 1, a0 = 0", trussInput(1, 8, 24, 2, 0), "CalcNorvex1", " Err # 11 Discription : Division by zero"},
    {"type 1, short load array", withShortArray(trussInput(1, 8, 24, 2, 3)), "CalcNorvex1",
     " Err # 9 Discription : Subscript out of range"},
    {"type 1, overflowing loads", withHugeLoads(trussInput(1, 8, 24, 2, 3)), "CalcNorvex1",
     " Err # 6 Discription : Overflow"},
    {"type 2, n = 2", trussInput(2, 2, 24, 2, 3), "CalcNorvex2", " Err # 11 Discription : Division by zero"},
    {"type 2, n = 7", trussInput(2, 7, 24, 2, 3), "CalcNorvex2", " Err # 9 Discription : Subscript out of range"},
    {"type 2, L = 2 a0", trussInput(2, 8, 6, 2, 3), "CalcNorvex2",
     " Err # 5 Discription : Invalid procedure call or argument"},
    {"type 1, L < 2 a0", trussInput(1, 10, 20, 1.5, 12), "CalcNorvex1",
     " Err # 5 Discription : Invalid procedure call or argument"},
    {"type 2, L < 2 a0", trussInput(2, 10, 20, 1.5, 12), "CalcNorvex2",
     " Err # 5 Discription : Invalid procedure call or argument"},
    {"type 4, L < 2 a0", trussInput(4, 10, 20, 1.5, 12), "CalcNorvex4",
     " Err # 5 Discription : Invalid procedure call or argument"},
    {"type 2, H = 0", trussInput(2, 8, 24, 0, 3), "CalcNorvex2", " Err # 6 Discription : Overflow"},
    {"type 2, short load array", withShortArray(trussInput(2, 8, 24, 2, 3)), "CalcNorvex2",
     " Err # 9 Discription : Subscript out of range"},
    {"type 3, n = 0", trussInput(3, 0, 24, 2, 3), "CalcNorvex3", " Err # 11 Discription : Division by zero"},
    {"type 3, n = 1", trussInput(3, 1, 24, 2, 3), "CalcNorvex3", " Err # 9 Discription : Subscript out of range"},
    {"type 3, L = 0", trussInput(3, 8, 0, 2, 3), "CalcNorvex3", " Err # 11 Discription : Division by zero"},
    {"type 3, H = 0", trussInput(3, 8, 24, 0, 3), "CalcNorvex3", " Err # 6 Discription : Overflow"},
    {"type 3, short load array", withShortArray(trussInput(3, 8, 24, 2, 3)), "CalcNorvex3",
     " Err # 9 Discription : Subscript out of range"},
    {"type 4, n = 2", trussInput(4, 2, 24, 2, 3), "CalcNorvex4", " Err # 11 Discription : Division by zero"},
    {"type 4, n = 5", trussInput(4, 5, 24, 2, 3), "CalcNorvex4", " Err # 9 Discription : Subscript out of range"},
    {"type 4, n = 7", trussInput(4, 7, 24, 2, 3), "CalcNorvex4", " Err # 9 Discription : Subscript out of range"},
    {"type 4, a0 = 0", trussInput(4, 8, 24, 2, 0), "CalcNorvex4", " Err # 11 Discription : Division by zero"},
    {"type 4, short load array", withShortArray(trussInput(4, 8, 24, 2, 3)), "CalcNorvex4",
     " Err # 9 Discription : Subscript out of range"},
    {"type 1, n = 32", withPanels(trussInput(1, 8, 24, 2, 3), 32), "CalcNorvex1",
     " Err # 9 Discription : Subscript out of range"},
    {"type 1, n = 2^30", withPanels(trussInput(1, 8, 24, 2, 3), 1 << 30), "CalcNorvex1",
     " Err # 9 Discription : Subscript out of range"},
    {"type 1, n = -2^31", withPanels(trussInput(1, 8, 24, 2, 3), INT_MIN), "CalcNorvex1",
     " Err # 9 Discription : Subscript out of range"},
    {"type 2, n = 200000", withPanels(trussInput(2, 8, 24, 2, 3), 200000), "CalcNorvex2",
     " Err # 9 Discription : Subscript out of range"},
    {"type 3, n = 31", withPanels(trussInput(3, 8, 24, 2, 3), 31), "CalcNorvex3",
     " Err # 9 Discription : Subscript out of range"},
    {"type 3, n = 2^31 - 1", withPanels(trussInput(3, 8, 24, 2, 3), INT_MAX), "CalcNorvex3",
     " Err # 9 Discription : Subscript out of range"},
    {"type 4, n = 32", withPanels(trussInput(4, 8, 24, 2, 3), 32), "CalcNorvex4",
     " Err # 9 Discription : Subscript out of range"},
};

class SolverFailure : public testing::TestWithParam<Failure> {};

} // namespace

TEST_P(SolverFailure, ShowsOneCriticalBoxAndGivesTheZeroResult)
{
    const Failure& f = GetParam();
    SCOPED_TRACE(f.name);
    RecordingSink sink;
    const TrussResult r = CalcNorvex(f.input, sink);
    EXPECT_TRUE(test::isZeroResult(r));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, f.title);
    EXPECT_EQ(sink.shown[0].text, f.text);
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Critical);
}

INSTANTIATE_TEST_SUITE_P(Solvers, SolverFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LoadArraySizes, FollowTheTrussTypeAndPanelCount)
{
    const struct {
        int type, n;
        int Pup, Qup, Pdwn, Qdwn;
    } cases[] = {
        {1, 8, 9, 8, 9, 8}, {2, 8, 9, 8, 7, 6}, {2, 4, 5, 4, 3, 2}, {3, 2, 3, 2, 2, 1},
        {4, 8, 9, 8, 4, 3}, {4, 4, 5, 4, 2, 1}, {4, 5, 6, 5, 3, 1}, {6, 8, 9, 8, 0, 0},
        {1, INT_MIN, 0, 0, 0, 0}, {3, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1},
    };
    for (const auto& c : cases) {
        const LoadArraySizes sizes = loadArraySizes(c.type, c.n);
        EXPECT_EQ(sizes.Pup, c.Pup) << c.type << "/" << c.n;
        EXPECT_EQ(sizes.Qup, c.Qup) << c.type << "/" << c.n;
        EXPECT_EQ(sizes.Pdwn, c.Pdwn) << c.type << "/" << c.n;
        EXPECT_EQ(sizes.Qdwn, c.Qdwn) << c.type << "/" << c.n;
    }
}

TEST(Dispatcher, GivesTheZeroResultSilentlyForTypesWithoutASolver)
{
    for (int type : {5, 6, 7, 8, 9, 10}) {
        RecordingSink sink;
        EXPECT_TRUE(test::isZeroResult(CalcNorvex(trussInput(type, 8, 24, 2, 3), sink))) << type;
        EXPECT_TRUE(sink.shown.empty()) << type;
    }
}

// ---- Equilibrium over generated load cases --------------------------------

namespace {

struct Geometry {
    double span, height, supportPanel;
};

const Geometry kGeometries[] = {{24, 2, 3}, {18, 1.5, 1.5}, {36, 3.2, 4.4}, {60, 4, 2}};

double sum(const std::vector<double>& values)
{
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

class Equilibrium : public testing::TestWithParam<int> {};

} // namespace

TEST_P(Equilibrium, HoldsForEveryPanelCountAndLoadCase)
{
    const int type = GetParam();
    unsigned seed = 1;
    for (int n : test::offeredCounts(type)) {
        for (const Geometry& g : kGeometries) {
            for (int loadCase = 0; loadCase < 5; ++loadCase) {
                TrussInput in = trussInput(type, n, g.span, g.height, g.supportPanel);
                loadEverything(in, seed++);
                // Uniform panel loads: the chord's total load is then known.
                const double qUp = in.Qup[0];
                const double qDown = in.Qdwn.empty() ? 0.0 : in.Qdwn[0];
                in.Qup.assign(in.Qup.size(), qUp);
                in.Qdwn.assign(in.Qdwn.size(), qDown);

                RecordingSink sink;
                const TrussResult r = CalcNorvex(in, sink);
                const auto where = testing::Message() << "n = " << n << ", span " << g.span
                                                      << ", case " << loadCase;
                ASSERT_TRUE(sink.shown.empty()) << where;
                EXPECT_TRUE(r.EquilibriumOk) << where;

                const double nodeLoads = sum(r.UpperNodeLoads) + sum(r.LowerNodeLoads);
                EXPECT_NEAR(r.Ra + r.Rb, nodeLoads, 1e-9 * (1 + std::abs(nodeLoads))) << where;
                const double applied = sum(in.Pup) + qUp * r.UpperChordTotalLength + sum(in.Pdwn) +
                                       qDown * r.LowerChordTotalLength;
                EXPECT_NEAR(nodeLoads, applied, 1e-9 * (1 + std::abs(applied))) << where;
                for (int a = 1; a <= r.NodeCount; ++a) {
                    for (int b = a + 1; b <= r.NodeCount; ++b)
                        ASSERT_EQ(r.Forces.at(a, b), r.Forces.at(b, a)) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, Equilibrium, testing::ValuesIn(test::kOfferedTrussTypes),
                         [](const auto& info) { return "type" + std::to_string(info.param); });
