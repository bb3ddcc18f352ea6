// The load arrays: bounds per truss type, re-dimensioning, the add and clear
// commands' work on them and the own-weight load.
#include "loadcase.h"
#include "messages.h"
#include "own_weight.h"
#include "runerror.h"

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

// The design of a truss type re-dimensioned for a panel count.
void redim(Design& c, int type, int n)
{
    // The type is set first because ReDimLoadArrays takes the lower-chord bounds from it.
    c.MainInput.TrussType = type;
    ReDimLoadArrays(c, n);
}

// A load added the way the add command adds it: by kind and chord.
std::vector<int> add(Design& c, LoadKind kind, Chord chord, int k, double value, bool allPanels)
{
    // addLoad reads the load kind and the active chord from the design, so both are stored before
    // the call; it returns the indices it changed.
    c.LoadInputKind = kind;
    c.ActiveChord = chord;
    return addLoad(c, k, value, allPanels);
}

// The defaulted == lets EXPECT_EQ compare all four array lengths at once.
struct Sizes {
    std::size_t pup, qup, pdwn, qdwn;
    bool operator==(const Sizes&) const = default;
};

Sizes sizesOf(const Design& c)
{
    return {c.MainInput.Pup.size(), c.MainInput.Qup.size(), c.MainInput.Pdwn.size(), c.MainInput.Qdwn.size()};
}

} // namespace

TEST(LoadArrays, ReDimBoundsFollowTypeAndPanelCount)
{
    struct Row {
        int type, n;
        Sizes sizes; // bound + 1 of Pup, Qup, Pdwn, Qdwn
    };
    // In every row the upper arrays have n + 1 nodes and n panels. The lower arrays depend on
    // type: 1 has n + 1 and n, 2 has n - 1 and n - 2, 3 has n and n - 1, 4 has n / 2 and n / 2 -
    // 1, and 5 has n / 2 + 1 and n / 2. For example, type 4 with 4 panels gives 2 and 1.
    const Row rows[] = {
        {1, 10, {11, 10, 11, 10}}, {2, 10, {11, 10, 9, 8}}, {3, 10, {11, 10, 10, 9}},
        {4, 10, {11, 10, 5, 4}},   {5, 10, {11, 10, 6, 5}}, {3, 2, {3, 2, 2, 1}},
        {4, 4, {5, 4, 2, 1}},      {2, 4, {5, 4, 3, 2}},
    };
    for (const auto& row : rows) {
        Design c;
        redim(c, row.type, row.n);
        EXPECT_EQ(sizesOf(c), row.sizes) << "type " << row.type << ", " << row.n << " panels";
    }
}

TEST(LoadArrays, ReDimKeepsValuesByIndex)
{
    Design c;
    redim(c, 1, 10);
    for (int i = 0; i <= 10; ++i) {
        c.MainInput.Pup[i] = i + 1;
        c.MainInput.Pdwn[i] = 100 + i;
    }
    // Growing from 10 to 12 panels keeps indices 0 to 10 and zeroes the two new ones, and
    // shrinking back cuts Pup to 11. Switching to type 4 then keeps only the first five lower
    // nodes, 100 to 104.
    redim(c, 1, 12);
    ASSERT_EQ(c.MainInput.Pup.size(), 13u);
    EXPECT_EQ(c.MainInput.Pup[10], 11);
    EXPECT_EQ(c.MainInput.Pup[11], 0);
    EXPECT_EQ(c.MainInput.Pup[12], 0);
    redim(c, 1, 10);
    EXPECT_EQ(c.MainInput.Pup.size(), 11u);

    redim(c, 4, 10);
    EXPECT_EQ(c.MainInput.Pdwn, (std::vector<double>{100, 101, 102, 103, 104}));
    EXPECT_EQ(c.MainInput.Qdwn.size(), 4u);
}

TEST(LoadArrays, ReDimLeavesLowerArraysOfUnknownTypes)
{
    Design c;
    redim(c, 1, 10);
    // Type 7 resizes the upper arrays to 15 and 14 but leaves the lower ones at the type-1 sizes
    // of 11 and 10.
    redim(c, 7, 14);
    EXPECT_EQ(sizesOf(c), (Sizes{15, 14, 11, 10}));
}

TEST(LoadArrays, ReDimGivesNewPanelsTheAddedOwnWeight)
{
    Design c;
    redim(c, 1, 10);
    c.MainInput.Qup[0] = 1.0;
    // includeOwnWeight adds 0.25 to the panel loads, and after growing to 12 panels the new panels
    // of both chords carry it too.
    testdata::includeOwnWeight(c, 0.25);
    redim(c, 1, 12);
    EXPECT_EQ(c.MainInput.Qup[11], 0.25);
    EXPECT_EQ(c.MainInput.Qdwn[11], 0.25);
    EXPECT_EQ(c.MainInput.Pup[12], 0.0); // point loads never carry own weight

    // Removal subtracts 0.25 from every panel, old and new: Qup[0] goes from 1.25 back to 1.0, and
    // every other panel of both chords goes back to 0.
    RecordingMessages messages;
    EXPECT_TRUE(RemoveOwnWeightLoad(c, messages));
    EXPECT_EQ(c.MainInput.Qup[0], 1.0);
    for (std::size_t i = 1; i < c.MainInput.Qup.size(); ++i)
        EXPECT_EQ(c.MainInput.Qup[i], 0.0) << i;
    for (double q : c.MainInput.Qdwn)
        EXPECT_EQ(q, 0.0);
}

TEST(LoadArrays, ReDimWithoutPanelsFailsAfterTheNodes)
{
    Design c;
    redim(c, 1, 10);
    // The failure comes after Pup has been resized to 0 + 1 = 1 node and before Qup is touched, so
    // Qup keeps its 10 panels.
    EXPECT_THROW(redim(c, 1, 0), RunError);
    EXPECT_EQ(c.MainInput.Pup.size(), 1u);
    EXPECT_EQ(c.MainInput.Qup.size(), 10u);
}

TEST(LoadArrays, NodeAndPanelListsPerChord)
{
    using Items = std::vector<std::string>;
    // Items run from 0 to the bound and match the array sizes; for example, type 3 with 2 panels
    // has two lower nodes and one lower panel. Type 5 gives no lower items at all.
    EXPECT_EQ(numberListItems(nodeListBound(3, 2, Chord::Lower)), (Items{"0", "1"}));
    EXPECT_EQ(numberListItems(panelListBound(3, 2, Chord::Lower)), (Items{"0"}));
    EXPECT_EQ(numberListItems(nodeListBound(4, 4, Chord::Lower)), (Items{"0", "1"}));
    EXPECT_EQ(numberListItems(panelListBound(4, 4, Chord::Lower)), (Items{"0"}));
    EXPECT_EQ(numberListItems(nodeListBound(2, 4, Chord::Lower)), (Items{"0", "1", "2"}));
    EXPECT_EQ(numberListItems(panelListBound(2, 4, Chord::Lower)), (Items{"0", "1"}));
    // On the upper chord each listed type offers nodes 0 to n and panels 0 to n - 1.
    for (int type : {1, 2, 3, 4, 7}) {
        EXPECT_EQ(numberListItems(nodeListBound(type, 6, Chord::Upper)).back(), "6");
        EXPECT_EQ(numberListItems(panelListBound(type, 6, Chord::Upper)).back(), "5");
    }
    EXPECT_TRUE(numberListItems(nodeListBound(5, 10, Chord::Lower)).empty());
}

TEST(LoadArrays, AddGoesToTheArrayOfKindAndChord)
{
    struct Row {
        LoadKind kind;
        Chord chord;
        bool allPanels;
        std::vector<double> TrussInput::*changed;
    };
    // A node force with allPanels set still changes only node 3, because the all-panels option
    // does not spread a node force.
    const Row rows[] = {
        {LoadKind::NodeForce, Chord::Upper, false, &TrussInput::Pup},
        {LoadKind::NodeForce, Chord::Upper, true, &TrussInput::Pup},
        {LoadKind::NodeForce, Chord::Lower, false, &TrussInput::Pdwn},
        {LoadKind::PanelLoad, Chord::Upper, false, &TrussInput::Qup},
        {LoadKind::PanelLoad, Chord::Lower, false, &TrussInput::Qdwn},
    };
    for (const auto& row : rows) {
        Design c;
        redim(c, 2, 10);
        const auto changed = add(c, row.kind, row.chord, 3, 1.5, row.allPanels);
        EXPECT_EQ(changed, std::vector<int>{3});
        // Every other slot of every array must stay 0, so a write to the wrong array or index is
        // caught.
        for (auto array : {&TrussInput::Pup, &TrussInput::Qup, &TrussInput::Pdwn, &TrussInput::Qdwn}) {
            const auto& values = c.MainInput.*array;
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(values[i], array == row.changed && i == 3 ? 1.5 : 0.0);
        }
    }
}

TEST(LoadArrays, AddAccumulates)
{
    Design c;
    redim(c, 1, 10);
    // Values add to what is there: 2 + (-2) = 0, and -0.5 + (-0.25) = -0.75 on the last lower node
    // of a 10-panel type 1.
    add(c, LoadKind::NodeForce, Chord::Upper, 4, 2.0, false);
    add(c, LoadKind::NodeForce, Chord::Upper, 4, -2.0, false);
    EXPECT_EQ(c.MainInput.Pup[4], 0.0);
    add(c, LoadKind::NodeForce, Chord::Lower, 10, -0.5, false);
    add(c, LoadKind::NodeForce, Chord::Lower, 10, -0.25, false);
    EXPECT_EQ(c.MainInput.Pdwn[10], -0.75);
}

TEST(LoadArrays, AddToAllPanelsOfTheActiveChord)
{
    Design c;
    redim(c, 4, 10);
    c.MainInput.Qup[2] = 1.0;
    // Type 4 with 10 panels has 10 upper and 4 lower panels, and every panel of the active chord
    // gets the value. After two adds, Qup[0] = 1.0 and Qup[2] = 1.0 + 0.5 + 0.5 = 2.0, while Qdwn
    // is untouched.
    auto changed = add(c, LoadKind::PanelLoad, Chord::Upper, 0, 0.5, true);
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    add(c, LoadKind::PanelLoad, Chord::Upper, 0, 0.5, true);
    EXPECT_EQ(c.MainInput.Qup[0], 1.0);
    EXPECT_EQ(c.MainInput.Qup[2], 2.0);
    EXPECT_EQ(c.MainInput.Qdwn, std::vector<double>(4, 0.0));

    changed = add(c, LoadKind::PanelLoad, Chord::Lower, 0, 0.5, true);
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(c.MainInput.Qdwn, std::vector<double>(4, 0.5));
}

TEST(LoadArrays, AddOutsideTheArrayChangesNothing)
{
    Design c;
    redim(c, 4, 10);
    const Design before = c;
    // Type 4 with 10 panels has 5 lower nodes, so index 5 is one past the end and -1 is below the
    // start. Both throw RunError and leave sizes and values as they were.
    EXPECT_THROW(add(c, LoadKind::NodeForce, Chord::Lower, 5, 1.0, false), RunError);
    EXPECT_THROW(add(c, LoadKind::PanelLoad, Chord::Upper, -1, 1.0, false), RunError);
    EXPECT_EQ(sizesOf(c), sizesOf(before));
    EXPECT_EQ(c.MainInput.Pdwn, before.MainInput.Pdwn);
    EXPECT_EQ(c.MainInput.Qup, before.MainInput.Qup);
}

TEST(LoadArrays, ClearRecreatesEveryArrayEmpty)
{
    Design c;
    redim(c, 1, 10);
    add(c, LoadKind::PanelLoad, Chord::Upper, 0, 0.5, true);
    add(c, LoadKind::NodeForce, Chord::Lower, 2, 3.0, false);
    testdata::includeOwnWeight(c, 0.0123);
    // The type is changed without re-dimensioning. clearLoads takes the bounds from the current
    // type, giving 11, 10, 9 and 8 for type 2, and it also drops the own-weight flag and load.
    c.MainInput.TrussType = 2;
    clearLoads(c, 10);
    EXPECT_EQ(c.MainInput.Pup, std::vector<double>(11, 0.0));
    EXPECT_EQ(c.MainInput.Qup, std::vector<double>(10, 0.0));
    EXPECT_EQ(c.MainInput.Pdwn, std::vector<double>(9, 0.0));
    EXPECT_EQ(c.MainInput.Qdwn, std::vector<double>(8, 0.0));
    EXPECT_FALSE(c.OwnWeight.Added);
    EXPECT_EQ(c.OwnWeight.Load, 0.0);

    add(c, LoadKind::NodeForce, Chord::Lower, 2, 3.0, false);
    c.MainInput.TrussType = 8; // a type without lower bounds: zeroed, bounds kept
    clearLoads(c, 10);
    EXPECT_EQ(c.MainInput.Pdwn, std::vector<double>(9, 0.0));
}

TEST(LoadArrays, ZeroForceMessageText)
{
    EXPECT_EQ(zeroForceMessage(), "Не задана величина силы\rИли значение силы не корректно !");
}

TEST(OwnWeight, RemoveSubtractsOnceAndKeepsTheLoad)
{
    Design c;
    redim(c, 1, 10);
    c.MainInput.Qdwn[2] = 0.5;
    testdata::includeOwnWeight(c, 0.0123);
    RecordingMessages messages;
    // Removal subtracts the stored load once: Qdwn[2] returns to 0.5 and Qup[0] to within rounding
    // of 0, while Load keeps 0.0123. A second call finds nothing added, so it returns false,
    // changes nothing and shows no message.
    EXPECT_TRUE(RemoveOwnWeightLoad(c, messages));
    EXPECT_FALSE(c.OwnWeight.Added);
    EXPECT_EQ(c.OwnWeight.Load, 0.0123);
    EXPECT_DOUBLE_EQ(c.MainInput.Qdwn[2], 0.5);
    EXPECT_NEAR(c.MainInput.Qup[0], 0.0, 1e-15);

    const auto after = c.MainInput.Qup;
    EXPECT_FALSE(RemoveOwnWeightLoad(c, messages));
    EXPECT_EQ(c.MainInput.Qup, after);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(OwnWeight, RemovingANonPositiveLoadIsReported)
{
    Design c;
    redim(c, 1, 10);
    c.MainInput.Qup[0] = 0.7;
    c.OwnWeight.Added = true;
    c.OwnWeight.Load = 0.0;
    RecordingMessages messages;
    // A set flag with a zero load is not subtracted. The call returns false with a critical
    // message, leaves Qup as it was, clears the flag and keeps Load at 0. A negative load is
    // reported the same way, written with the comma separator, and Load is reset to 0.
    EXPECT_FALSE(RemoveOwnWeightLoad(c, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Некорректная погонная масса фермы ! \rqMass = 0\r"
                                                   " Собственный вес фермы не вычтен из общей нагрузки"));
    EXPECT_EQ(messages.last().title, "chkOwnWeight_Click");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(c.MainInput.Qup[0], 0.7);
    EXPECT_FALSE(c.OwnWeight.Added);
    EXPECT_EQ(c.OwnWeight.Load, 0.0);

    c.OwnWeight.Added = true;
    c.OwnWeight.Load = -0.5;
    RemoveOwnWeightLoad(c, messages);
    EXPECT_TRUE(messages.last().text.contains("qMass = -0,5\r"));
    EXPECT_EQ(c.OwnWeight.Load, 0.0);
}
