// The loads tab: load kind and chord toggles, the add, clear and own-weight
// commands and the preview rebuild, driven through the window's controls.
#include "controls.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"
#include "own_weight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "listitems.h"
#include "namedcontrol.h"

using namespace pellidor;
using testsupport::control;
using testsupport::items;

namespace {

// Builds the texts "0" to last inclusive, so numbers(10) gives eleven entries; the node list is
// compared against it because its entries are the indices as plain numbers.
QStringList numbers(int last)
{
    QStringList texts;
    for (int i = 0; i <= last; ++i)
        texts << QString::number(i);
    return texts;
}

bool arrowShown(const ChordGlyphs& g, int node, std::initializer_list<int> lines)
{
    for (int line = 1; line <= 5; ++line) {
        const bool expected = std::find(lines.begin(), lines.end(), line) != lines.end();
        // Lines are numbered from one but the arrow array is indexed from zero, hence line - 1.
        if (g.arrow[line - 1].at(node).visible != expected)
            return false;
    }
    return true;
}

// messages is declared before the window, so the language builds it before the window and destroys
// it after. The control pointers are declared after w, so the window exists when control() looks
// each one up by object name.
class LoadsTab : public ::testing::Test {
protected:
    RecordingMessages messages;
    frmMain w{testCatalogueFolder()};
    QComboBox* const panelList = control<QComboBox>(w, "cmbPanelNum");
    QComboBox* const knotList = control<QComboBox>(w, "cmbKnotNum");
    Image* const nodeForces = control<Image>(w, "imgPForce");
    Image* const panelLoads = control<Image>(w, "imgDistForce");
    QPushButton* const upperChord = control<QPushButton>(w, "tglUpPoyas");
    QPushButton* const lowerChord = control<QPushButton>(w, "tglDwnPoyas");
    QCheckBox* const allPanels = control<QCheckBox>(w, "chkAllPanels");
    QCheckBox* const ownWeight = control<QCheckBox>(w, "chkOwnWeight");
    QLineEdit* const forceValue = control<QLineEdit>(w, "txtForceVal");

    // After start-up: type 1 with 10 panels, node forces on the upper chord,
    // the tab entered.
    void SetUp() override
    {
        // Geometry comes first so the load arrays are sized for 10 panels before anything reads
        // them. Clicking the node-force image picks that kind, and the redraw fills the list and
        // the preview as entering the tab does. Clearing the messages leaves each test only the
        // messages it causes.
        setGeometry(1, 10);
        nodeForces->click();
        w.RedrawLoadScheme();
        messages.clear();
    }

    // The truss type and the panel count the first tab shows, the arrays
    // re-dimensioned as its handlers do.
    void setGeometry(int type, int panels)
    {
        // The type goes straight into the design. The count is written both into the panel list
        // and into the design as text. ReDimLoadArrays then sizes the arrays from it: 10 panels
        // give Pup and Pdwn 11 entries and Qup and Qdwn 10.
        w.design().MainInput.TrussType = type;
        panelList->clear();
        panelList->addItem(QString::number(panels));
        panelList->setCurrentIndex(0);
        w.design().Geometry.PanelCount = std::to_string(panels);
        w.ReDimLoadArrays();
    }

    // A list with no count shown, and so a design without one.
    void unreadablePanelCount()
    {
        // With the list emptied and PanelCount an empty string, ReDimLoadArrays reports a type
        // mismatch and the redraw leaves the node list empty (see the last tests).
        panelList->clear();
        w.design().Geometry.PanelCount.clear();
    }

    void add(const QString& value)
    {
        // The value is typed into the force field and then the add button is pressed. Both "," and
        // "." are accepted as decimal marks: "-1.5" and "-0,5" are both added below.
        controls::setText(forceValue, value);
        control<QPushButton>(w, "cmdAddForce")->click();
    }
    void choose(int k) { controls::select(knotList, k); }
    const LoadPreview& preview() const { return w.LoadScheme; }
};

} // namespace

// No fixture here: this checks what the window holds right after construction, before any tab
// handler has run.
TEST(LoadsAfterStartUp, ArraysForTenPanelsAndThePreviewOnEnteringTheTab)
{
    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain w{testCatalogueFolder()};
    EXPECT_EQ(w.design().MainInput.Pup, std::vector<double>(11, 0.0));
    EXPECT_EQ(w.design().MainInput.Qup, std::vector<double>(10, 0.0));
    EXPECT_EQ(w.design().MainInput.Pdwn, std::vector<double>(11, 0.0));
    EXPECT_EQ(w.design().MainInput.Qdwn, std::vector<double>(10, 0.0));
    auto* knotList = control<QComboBox>(w, "cmbKnotNum");
    // The node list stays empty until the loads tab is entered.
    EXPECT_EQ(knotList->count(), 0);
    EXPECT_EQ(w.design().Sections.UpperChord.Gap, 4.0); // the gap list's start-up choice
    EXPECT_FALSE(control<QComboBox>(w, "cmbGdist")->isEnabled());

    // Entering tab index 2 redraws. The list gets nodes 0 to 10, the upper chord gets 10 segments,
    // node 0 (the current choice) turns red, and the lower chord gets 11 arrow glyphs, one per
    // node.
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(2);
    EXPECT_EQ(items(knotList), numbers(10));
    EXPECT_EQ(w.LoadScheme.linPoyas.size(), 10u);
    EXPECT_EQ(w.LoadScheme.linStart[0].colour, kColorRed);
    EXPECT_EQ(w.LoadScheme.lower.arrow[0].size(), 11u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(LoadsAfterStartUp, NewPanelsOfAMorePanelledTrussCarryTheAddedOwnWeight)
{
    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain w{testCatalogueFolder()};
    // Qup[0] starts at 1.0 and becomes 1.02 once the 0.02 own weight is included in every panel.
    w.design().MainInput.Qup[0] = 1.0;
    testdata::includeOwnWeight(w.design(), 0.02);
    auto* ownWeight = control<QCheckBox>(w, "chkOwnWeight");
    controls::setChecked(ownWeight, true);
    // Choosing 12 panels re-dimensions the arrays. The two new panels, indices 10 and 11, are
    // given the 0.02 that the others already carry.
    controls::selectText(control<QComboBox>(w, "cmbPanelNum"), QStringLiteral("12"));
    ASSERT_EQ(w.design().MainInput.Qup.size(), 12u);
    EXPECT_EQ(w.design().MainInput.Qup[11], 0.02);
    EXPECT_EQ(w.design().MainInput.Qdwn[11], 0.02);

    // Unticking subtracts the 0.02 from every panel. Qup[0] returns to 1.0 only within
    // floating-point error, which is why DOUBLE_EQ and a 1e-15 tolerance are used.
    ownWeight->click();
    EXPECT_DOUBLE_EQ(w.design().MainInput.Qup[0], 1.0);
    for (std::size_t i = 1; i < w.design().MainInput.Qup.size(); ++i)
        EXPECT_NEAR(w.design().MainInput.Qup[i], 0.0, 1e-15) << i;
    for (double q : w.design().MainInput.Qdwn)
        EXPECT_NEAR(q, 0.0, 1e-15);
}

TEST_F(LoadsTab, RedrawFollowsTypePanelsChordAndKind)
{
    struct Row {
        int type, panels;
        bool lower, panelLoads;
        int listLast, segments, step;
    };
    // Each row gives the type, panel count, chord, kind, last list index, segment count and x
    // step. In the first row the last node start lies at 315 + 10 * 903 = 9345. The node kind
    // lists one index per node (0 to segments), while the panel kind lists one per segment (row
    // five: 12 segments, indices 0 to 11).
    const Row rows[] = {
        {1, 10, false, false, 10, 10, 903},
        {4, 10, true, false, 4, 4, 2258},
        {2, 4, true, true, 1, 2, 4515},
        {3, 2, true, false, 1, 1, 9030},
        {1, 12, false, true, 11, 12, 752},
    };
    for (const Row& row : rows) {
        setGeometry(row.type, row.panels);
        // The first redraw stands for entering the tab. The second follows the chord and kind
        // clicks and is the one whose result is checked.
        w.RedrawLoadScheme(); // entering the tab
        (row.lower ? lowerChord : upperChord)->click();
        (row.panelLoads ? panelLoads : nodeForces)->click();
        w.RedrawLoadScheme();
        EXPECT_EQ(items(knotList), numbers(row.listLast)) << row.type << "/" << row.panels;
        EXPECT_EQ(knotList->currentIndex(), 0);
        // ASSERT, because chosen[1] is read below and needs at least two entries.
        ASSERT_EQ(preview().linPoyas.size(), std::size_t(row.segments));
        // linStart has one entry per node, so it holds one more entry than there are chord
        // segments.
        EXPECT_EQ(preview().linStart.size(), std::size_t(row.segments + 1));
        EXPECT_EQ(preview().linStart.back().x1, 315 + row.segments * row.step);
        // The highlight sits on the first panel segment for panel loads and on the first node
        // start for node forces; the neighbouring entry keeps the window text colour.
        const auto& chosen = row.panelLoads ? preview().linPoyas : preview().linStart;
        EXPECT_EQ(chosen[0].colour, kColorRed);
        EXPECT_EQ(chosen[1].colour, kColorWindowText);
    }
    // Every message shown during the rows becomes a failure that carries its title and text.
    for (const auto& shown : messages.shown)
        ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
}

TEST_F(LoadsTab, NodeLoadsOnEachChordAccumulate)
{
    // Choosing node 3 recolours its start mark red before any load is added.
    choose(3);
    EXPECT_EQ(preview().linStart[3].colour, kColorRed);
    add("2");
    EXPECT_EQ(w.design().MainInput.Pup[3], 2.0);
    EXPECT_TRUE(arrowShown(preview().upper, 3, {1, 2, 3}));
    EXPECT_EQ(preview().upper.nodeLabels[3].caption, "2");
    EXPECT_EQ(forceValue->text(), QStringLiteral("2"));
    // Adding -2 after 2 brings Pup[3] to zero: values accumulate rather than replace, and a zero
    // load hides both the arrows and the label.
    add("-2");
    EXPECT_EQ(w.design().MainInput.Pup[3], 0.0);
    EXPECT_TRUE(arrowShown(preview().upper, 3, {}));
    EXPECT_FALSE(preview().upper.nodeLabels[3].visible);

    // The 1 left on node 3 of the upper chord is used later, when the upper chord is shown again.
    add("1");
    // The chord buttons act as exclusive toggles. The node list stays 0 to 10 for the lower chord
    // of type 1, and the upper chord's glyphs are hidden while the lower one is shown.
    lowerChord->click();
    EXPECT_FALSE(upperChord->isChecked());
    EXPECT_TRUE(lowerChord->isChecked());
    EXPECT_EQ(items(knotList), numbers(10));
    EXPECT_TRUE(arrowShown(preview().upper, 3, {})); // the upper glyphs hidden
    choose(10);
    // -1.5 and -0.5 add up to -2 on Pdwn[10] only; the upper array at the same node stays
    // untouched.
    add("-1.5");
    add("-0,5");
    EXPECT_EQ(w.design().MainInput.Pdwn[10], -2.0);
    EXPECT_EQ(w.design().MainInput.Pup[10], 0.0);
    EXPECT_TRUE(arrowShown(preview().lower, 10, {1, 4, 5}));
    EXPECT_EQ(preview().lower.nodeLabels[10].caption, "-2");

    // Switching back shows node 3's positive upper load again and hides the lower glyphs; no value
    // changes.
    upperChord->click();
    EXPECT_TRUE(arrowShown(preview().upper, 3, {1, 2, 3}));
    EXPECT_TRUE(arrowShown(preview().lower, 10, {}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoadsTab, PanelLoadsOnAllPanels)
{
    // Panel-load mode shows preview picture 310, lists panels 0 to 9 and enables the all-panels
    // box.
    panelLoads->click();
    EXPECT_EQ(control<Image>(w, "imgLoadPreview")->pictureNumber(), 310);
    EXPECT_EQ(items(knotList), numbers(9));
    ASSERT_TRUE(allPanels->isEnabled());
    allPanels->click();
    for (const auto& segment : preview().linPoyas)
        EXPECT_EQ(segment.colour, kColorRed);
    // With all panels ticked, choosing a panel recolours only that segment, yet the value added
    // below still goes to all ten panels.
    choose(3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(preview().linPoyas[i].colour, i == 3 ? kColorRed : kColorWindowText);

    // 0,5 twice gives 1.0 on every upper panel, and nothing reaches the lower chord.
    add("0,5");
    add("0,5");
    EXPECT_EQ(w.design().MainInput.Qup, std::vector<double>(10, 1.0));
    EXPECT_EQ(w.design().MainInput.Qdwn, std::vector<double>(10, 0.0));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(preview().upper.panelMarks[i].visible);
        EXPECT_EQ(preview().upper.panelLabels[i].caption, "1");
    }

    // After the untick, the 0,25 goes to panel 3 alone: 1.0 + 0.25 = 1.25, and the label is
    // written with a comma.
    allPanels->click();
    add("0,25");
    EXPECT_EQ(w.design().MainInput.Qup[3], 1.25);
    EXPECT_EQ(w.design().MainInput.Qup[4], 1.0);
    EXPECT_EQ(preview().upper.panelLabels[3].caption, "1,25");
}

TEST_F(LoadsTab, NodeForcesUntickAndDisableAllPanels)
{
    panelLoads->click();
    allPanels->click();
    // Going back to node forces unticks and disables all-panels. Border style 1 goes to the
    // node-force image and the panel-load frame, style 0 to the other two, and preview picture 309
    // is shown.
    nodeForces->click();
    EXPECT_FALSE(allPanels->isChecked());
    EXPECT_FALSE(allPanels->isEnabled());
    EXPECT_EQ(nodeForces->borderStyle(), 1);
    EXPECT_EQ(borderStyle(control<QFrame>(w, "framPforce")), 0);
    EXPECT_EQ(panelLoads->borderStyle(), 0);
    EXPECT_EQ(borderStyle(control<QFrame>(w, "framDistrForce")), 1);
    EXPECT_EQ(control<Image>(w, "imgLoadPreview")->pictureNumber(), 309);
    choose(4);
    EXPECT_EQ(preview().linStart[4].colour, kColorRed);
    // Only node 4 of the upper chord receives the 3.
    add("3");
    std::vector<double> expected(11, 0.0);
    expected[4] = 3.0;
    EXPECT_EQ(w.design().MainInput.Pup, expected);
}

TEST_F(LoadsTab, ZeroOrUnreadableValueIsRefused)
{
    // Each text is tried separately after clearing the messages. Each one must show exactly one
    // critical message with the program title and must empty the force field.
    for (const char* text : {"0", "0,0", "", "abc"}) {
        messages.clear();
        add(QString::fromUtf8(text));
        // ASSERT, so that last() is never read from an empty record.
        ASSERT_EQ(messages.shown.size(), 1u) << text;
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Не задана величина силы\rИли значение силы не корректно !"));
        EXPECT_EQ(messages.last().title, QStringLiteral("Pellidor v 1.0.0 (alpha)"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(forceValue->text().isEmpty());
    }
    EXPECT_EQ(w.design().MainInput.Pup, std::vector<double>(11, 0.0));
}

TEST_F(LoadsTab, ClearingAfterAnAddedOwnWeight)
{
    // Loads on both chords plus a ticked own weight set up everything the clear command has to
    // undo.
    add("2");
    w.design().MainInput.Pdwn[4] = 1.0;
    testdata::includeOwnWeight(w.design(), 0.0123);
    controls::setChecked(ownWeight, true);
    w.RedrawLoadScheme();
    // Clearing sets all four arrays to zero rather than only taking out the 0.0123. It also turns
    // the own-weight state off (Added false, Load 0) and unticks the box without a message. Load
    // glyphs are hidden while the chord segments remain.
    control<QPushButton>(w, "cmdClearLoads")->click();
    EXPECT_EQ(w.design().MainInput.Pup, std::vector<double>(11, 0.0));
    EXPECT_EQ(w.design().MainInput.Qup, std::vector<double>(10, 0.0));
    EXPECT_EQ(w.design().MainInput.Pdwn, std::vector<double>(11, 0.0));
    EXPECT_EQ(w.design().MainInput.Qdwn, std::vector<double>(10, 0.0));
    EXPECT_FALSE(w.design().OwnWeight.Added);
    EXPECT_EQ(w.design().OwnWeight.Load, 0.0);
    EXPECT_FALSE(ownWeight->isChecked());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(arrowShown(preview().upper, 0, {}));
    EXPECT_FALSE(preview().upper.panelMarks[5].visible);
    EXPECT_EQ(preview().linPoyas.size(), 10u); // the chord stays drawn
}

TEST_F(LoadsTab, UntickingOwnWeightTakesItOutAndRedraws)
{
    panelLoads->click();
    // Panel 6 is chosen so that the index reset done by each redraw can be seen.
    choose(6);
    w.design().MainInput.Qup[1] = 0.5;
    testdata::includeOwnWeight(w.design(), 0.0123);
    controls::setChecked(ownWeight, true);
    w.RedrawLoadScheme(); // as the analysis run does after its own-weight step
    EXPECT_EQ(knotList->currentIndex(), 0);
    // Every upper panel carries 0.0123, so every panel mark shows.
    for (const auto& mark : preview().upper.panelMarks)
        EXPECT_TRUE(mark.visible);
    choose(6);

    // The untick subtracts the stored 0.0123: Qup[1] returns to 0.5 and Qdwn[0] to about zero.
    // Added goes false but Load keeps 0.0123, and the redraw puts the list back on index 0.
    ownWeight->click();
    EXPECT_FALSE(w.design().OwnWeight.Added);
    EXPECT_EQ(w.design().OwnWeight.Load, 0.0123);
    EXPECT_DOUBLE_EQ(w.design().MainInput.Qup[1], 0.5);
    EXPECT_NEAR(w.design().MainInput.Qdwn[0], 0.0, 1e-15);
    EXPECT_EQ(knotList->currentIndex(), 0); // redrawn
    // Panel 1 is now the only upper panel with a nonzero value, so it is the only one marked.
    EXPECT_TRUE(preview().upper.panelMarks[1].visible);
    EXPECT_FALSE(preview().upper.panelMarks[2].visible);

    // A tick followed by an untick leaves Qup exactly as it was.
    const auto before = w.design().MainInput.Qup;
    ownWeight->click();
    ownWeight->click();
    EXPECT_EQ(w.design().MainInput.Qup, before);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoadsTab, TogglingSwapsTheGlyphsTheRedrawBuilt)
{
    // The redraw builds glyphs for both chords. With the upper chord current, the lower node 2
    // load is built but hidden.
    w.design().MainInput.Pdwn[2] = 1.0;
    w.design().MainInput.Pup[5] = -1.0;
    w.RedrawLoadScheme();
    EXPECT_TRUE(arrowShown(preview().lower, 2, {}));
    EXPECT_TRUE(arrowShown(preview().upper, 5, {1, 4, 5}));
    // The toggles only swap visibility between the two glyph sets; the values are left as they
    // are.
    lowerChord->click();
    EXPECT_TRUE(arrowShown(preview().lower, 2, {1, 2, 3}));
    EXPECT_TRUE(arrowShown(preview().upper, 5, {}));
    upperChord->click();
    EXPECT_TRUE(arrowShown(preview().lower, 2, {}));
    EXPECT_TRUE(arrowShown(preview().upper, 5, {1, 4, 5}));
}

TEST_F(LoadsTab, AClickOnThePressedToggleKeepsItsChord)
{
    // Clicking the toggle that is already pressed leaves it pressed, and two clicks on the other
    // one leave that one pressed.
    upperChord->click();
    EXPECT_TRUE(upperChord->isChecked());
    EXPECT_FALSE(lowerChord->isChecked());
    lowerChord->click();
    lowerChord->click();
    EXPECT_TRUE(lowerChord->isChecked());
    EXPECT_FALSE(upperChord->isChecked());
}

TEST_F(LoadsTab, RedrawHidesEveryFailure)
{
    // The first redraw runs with no panel count. The second runs with type 7 on the lower chord;
    // clearing the messages just before it means only that redraw is checked.
    unreadablePanelCount();
    w.RedrawLoadScheme();
    setGeometry(7, 10); // a type the window does not offer: no lower chord
    lowerChord->click();
    messages.clear();
    w.RedrawLoadScheme();
    EXPECT_TRUE(messages.shown.empty());
    // Nothing is offered in the node list once a redraw has failed.
    EXPECT_EQ(knotList->count(), 0);
}

TEST_F(LoadsTab, AnIndexOutsideTheArrayIsTheCommandsError)
{
    // The list is filled for 12 panels (nodes 0 to 12), then the arrays are resized to 11 nodes
    // without a redraw.
    setGeometry(1, 12);
    w.RedrawLoadScheme();
    setGeometry(1, 10); // the list still offers the nodes of 12 panels
    // Index 12 lies past Pup's 11 entries. The add command reports this under its own name, and
    // Pup stays all zero.
    choose(12);
    add("1");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("cmdAddForce_Click"));
    EXPECT_EQ(messages.last().text, QStringLiteral(" Err # 9 Discription : Subscript out of range"));
    EXPECT_EQ(w.design().MainInput.Pup, std::vector<double>(11, 0.0));
}

TEST_F(LoadsTab, ReDimReportsAPanelCountItCannotRead)
{
    unreadablePanelCount();
    // The failed re-dimension reports under the method's name and leaves the arrays at their
    // previous 11 entries.
    w.ReDimLoadArrays();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("ReDimLoadArrays"));
    EXPECT_EQ(messages.last().text, QStringLiteral(" Err # 13 Discription : Type mismatch"));
    EXPECT_EQ(w.design().MainInput.Pup.size(), 11u);
}
