// The calculate and select commands behind the main window's buttons and menu
// items: what they read from its controls and what they leave on it.
#include "commandfixtures.h"
#include "controls.h"
#include "frmkoeffofuse.h"
#include "frmsearch.h"
#include "mainwindow.h"
#include "namedcontrol.h"
#include "testfolders.h"
#include "messages.h"
#include "shapes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::fixtures;
using testsupport::control;

namespace {

// Builds a main window with its commands installed, a truss of one uniform section size, steel
// boxes filled as text and every switch but optBP off. Each modal dialog a command opens goes
// through inspect, which records what the results or search window shows.
class MainWindowCommands : public ::testing::Test {
protected:
    MainWindowCommands()
    {
        // Installed first, so the clicks and triggers in the tests reach the commands.
        installCommands(window);
        // Tests with the deflection check off expect the window to stay on index 2 after
        // calculating.
        tabs->setCurrentIndex(2);
        const Design truss = defaultTruss(uniformSections(families, 1, 1));
        window.ProfileFamilies = families;
        Design& design = window.design();
        design.MainInput = truss.MainInput;
        design.Sections = truss.Sections;
        design.MainInput.Pup = truss.MainInput.Pup;
        design.MainInput.Qup = truss.MainInput.Qup;
        design.MainInput.Pdwn = truss.MainInput.Pdwn;
        design.MainInput.Qdwn = truss.MainInput.Qdwn;
        // Own weight starts out not added, so the first run works on the user's loads alone.
        design.OwnWeight.Added = false;
        design.OwnWeight.Load = 0.0;
        // The commands read the steel and the switches as the controls gave them.
        const std::pair<const char*, const char*> steel[] = {
            {"txtRy", "240"},            {"txtModulYung", "210000"},
            {"txtUsloviyaRabot", "0,9"}, {"txtNadegnost", "1"},
            {"txtDensitSteel", "7.850"}, {"txtLimitFlex", "150"}};
        for (const auto& [box, text] : steel)
            controls::setText(control<QLineEdit>(window, box), text);
        const std::pair<const char*, bool> switches[] = {
            {"chkDinloadEnable", false}, {"chkOwnWeight", false}, {"chkProgib", false}, {"optBP", true}};
        for (const auto& [box, checked] : switches)
            controls::setChecked(control<QAbstractButton>(window, box), checked);
        // Only two limits are offered; index 0 selects 1 / 120, the limit
        // TheDeflectionCheckShowsItsResultOnTheFirstTab holds the deflection against.
        limitList->clear();
        limitList->addItems({"1 / 120", "1 / 150"});
        controls::select(limitList, 0);
        // The runner hands every modal dialog to inspect and takes its return as the dialog's
        // result.
        runner.script = [this](QDialog& dialog) { return inspect(dialog); };
    }

    // Returns 1 for the results and search windows after recording them, 0 for any other dialog.
    int inspect(QDialog& dialog)
    {
        if (auto* coefficients = qobject_cast<frmKoeffOfUse*>(&dialog)) {
            // Cleared on each showing, so lines always hold the latest run's force list, which
            // TheMenuItemGivesWhatTheButtonGives relies on.
            lines.clear();
            const auto* forces = control<QListWidget>(*coefficients, "lstForces");
            for (int i = 0; i < forces->count(); ++i)
                lines << forces->item(i)->text();
            return 1;
        }
        if (auto* search = qobject_cast<frmSearch*>(&dialog)) {
            proposed.clear();
            // Labels are numbered from 1 to kGroupCount; proposed keeps them from index 0.
            for (int i = 1; i <= kGroupCount; ++i)
                proposed << control<QLabel>(*search, "lblProfilName", i)->text();
            // Laid out as the user gets it: the fixed-size layout sizes it.
            search->show();
            // Read after show, so the size is the one the layout gives.
            proposalSize = search->size();
            proposedPictures.clear();
            for (int i = 1; i <= kGroupCount; ++i) {
                const auto* picture = control<Image>(*search, "imgProfileSec", i);
                proposedPictures.push_back(
                    {picture->size(), picture->pictureNumber(), picture->stretch()});
            }
            // Applying hands the proposal back to the main window; the results window is then
            // shown, giving the order frmSearch, frmKoeffOfUse.
            control<QPushButton>(*search, "cmdApply")->click();
            return 1;
        }
        return 0;
    }

    ProfileFamilyList families{angleFamily(20)};
    frmMain window{testCatalogueFolder()};
    // These lookups run in member order, after window is built; they must stay declared below it.
    QComboBox* const limitList = control<QComboBox>(window, "cmbLenlim");
    QCheckBox* const deflectionCheck = control<QCheckBox>(window, "chkProgib");
    QCheckBox* const ownWeight = control<QCheckBox>(window, "chkOwnWeight");
    QPushButton* const calculate = control<QPushButton>(window, "cmdCalculate");
    QTabWidget* const tabs = control<QTabWidget>(window, "tabMain");
    QLineEdit* const deflection = control<QLineEdit>(window, "txtProgib");
    Image* const limitExceeded = control<Image>(window, "imgLenLimoverflow");
    // Records every message box; an empty list means the command raised no error.
    RecordingMessages messages;
    // Keeps the class name of each window shown in shownWindows, in order.
    ScriptedModalRunner runner;
    QStringList lines;
    QStringList proposed;
    // What the search window showed for one group's layout: size, picture number and whether it is
    // stretched.
    struct ShownPicture {
        QSize size;
        int number;
        bool stretch;
    };
    QSize proposalSize;
    std::vector<ShownPicture> proposedPictures;
};

} // namespace

// The expected design is solved directly with defaultSteel, so the texts typed into the steel
// boxes must give the same mass and stability coefficient.
TEST_F(MainWindowCommands, CalculateReadsTheSteelBoxesAndShowsTheResults)
{
    calculate->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmKoeffOfUse"});
    const Design expected = [this] {
        Design d = defaultTruss(uniformSections(families, 1, 1));
        RecordingMessages quiet;
        RunTrussAnalysis(d, defaultSteel(), quiet, {});
        return d;
    }();
    EXPECT_DOUBLE_EQ(window.design().MainChecks.Mass, expected.MainChecks.Mass);
    EXPECT_DOUBLE_EQ(window.design().MainChecks.UpperChord.CoefStabilityOut,
                     expected.MainChecks.UpperChord.CoefStabilityOut);
    EXPECT_EQ(lines,
              ForceListLines(expected.MainInput, expected.MainResult, expected.MainChecks, {}));
    // The deflection check is off: nothing of it changes.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(deflection->text().isEmpty());
}

// The second run overwrites lines and appends a second shown window, so two are expected.
TEST_F(MainWindowCommands, TheMenuItemGivesWhatTheButtonGives)
{
    calculate->click();
    const QStringList byButton = lines;
    control<QAction>(window, "mnuCalc")->trigger();
    EXPECT_EQ(lines, byButton);
    EXPECT_EQ(runner.shownWindows.size(), 2u);
}

// With f above 20 / 120 the 1 / 120 limit is exceeded: the overflow picture is set and the warning
// is the third line from the end.
TEST_F(MainWindowCommands, TheDeflectionCheckShowsItsResultOnTheFirstTab)
{
    controls::setChecked(deflectionCheck, true);
    calculate->click();
    const Design& design = window.design();
    const double f =
        CalcMaxProgib(design.MainInput, design.MainResult, design.MainChecks, true, 210000.0);
    ASSERT_GT(f, 20.0 / 120.0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(deflection->text(), N5(f));
    EXPECT_FALSE(limitExceeded->picture().isNull());
    EXPECT_EQ(lines.mid(lines.size() - 3, 1), QStringList{"Не выполнено условие жесткости !!! "});

    // Size index 20 gives a truss within the limit, and the overflow picture is cleared again.
    window.design().Sections = uniformSections(families, 1, 20);
    calculate->click();
    EXPECT_TRUE(limitExceeded->picture().isNull());
}

// The menu item searches and then calculates, so both windows show, search first.
TEST_F(MainWindowCommands, SelectAndApplyWritesTheProfileLabels)
{
    control<QAction>(window, "mnuSearch")->trigger();
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{"frmSearch", "frmKoeffOfUse"}));
    ASSERT_EQ(proposed.size(), kGroupCount);
    for (int i = 0; i < kGroupCount; ++i)
        EXPECT_EQ(control<QLabel>(window, "lblProfilName", i + 1)->text(), proposed[i]);
    EXPECT_EQ(proposed[0], QString::fromStdString(window.design().Sections.UpperChord.Profile.Name));
    EXPECT_GT(window.design().Sections.UpperChord.SizeIndex, 1);
}

// The proposal shows each group's layout as the main window does, no larger,
// and so stays short enough for a 1366 x 768 screen: "Применить" and the
// close box in reach.
TEST_F(MainWindowCommands, TheProposalShowsTheLayoutsAtTheMainWindowsSizeAndFitsTheScreen)
{
    // A different layout in most rows, so that a row showing another's shows.
    const int layouts[kGroupCount] = {SingleAngle, AnglesTeeLongLegInPlane,
                                      AnglesTeeLongLegOutOfPlane, AnglesCross, SingleAngle};
    // kDisplayOrder maps the window's row i to the design's section group, so row i should show
    // layouts[i].
    for (int i = 0; i < kGroupCount; ++i)
        window.design().Sections[kDisplayOrder[i]] = section(families, 1, 1, layouts[i], 10.0);
    // Shown first, so the main window's pictures have laid-out sizes to compare against.
    window.show();
    control<QAction>(window, "mnuSearch")->trigger();
    ASSERT_EQ(runner.shownWindows, (std::vector<QString>{"frmSearch", "frmKoeffOfUse"}));
    ASSERT_EQ(proposedPictures.size(), std::size_t(kGroupCount)) << "the window was not filled";
    for (int i = 0; i < kGroupCount; ++i) {
        SCOPED_TRACE(i + 1);
        const Image* own = control<Image>(window, "imgProfileSec", i + 1);
        const ShownPicture& shown = proposedPictures[i];
        EXPECT_EQ(shown.size.width(), own->width());
        EXPECT_EQ(shown.size.height(), own->height());
        EXPECT_EQ(shown.stretch, own->stretch());
        EXPECT_TRUE(shown.stretch) << "a picture not scaled to its control shows a corner only";
        EXPECT_EQ(shown.number, layouts[i]);
    }
    // A title bar, and a panel along the screen's edge.
    constexpr int kTitleBar = 40;
    constexpr int kPanel = 48;
    // 768 - 48 leaves 720 pixels, so the proposal window may be at most 680 high without its title
    // bar.
    EXPECT_LE(proposalSize.height() + kTitleBar, 768 - kPanel);
    EXPECT_LE(proposalSize.width(), 1366);
}

// Two runs with the box ticked add the own weight only once: each upper load is 1 + q, not 1 + 2q,
// and each of the 10 lower loads is q.
TEST_F(MainWindowCommands, OwnWeightAddedByTheRunComesOutWhenTheBoxIsCleared)
{
    controls::setChecked(ownWeight, true);
    calculate->click();
    calculate->click();
    ASSERT_TRUE(window.design().OwnWeight.Added);
    const double q = window.design().OwnWeight.Load;
    ASSERT_GT(q, 0.0);
    for (double load : window.design().MainInput.Qup)
        EXPECT_EQ(load, 1.0 + q);
    EXPECT_EQ(window.design().MainInput.Qdwn, std::vector<double>(10, q));

    // Unticking takes the weight out at once, with no run; the loads come back within rounding of
    // 1.
    controls::setChecked(ownWeight, false);
    EXPECT_FALSE(window.design().OwnWeight.Added);
    for (double load : window.design().MainInput.Qup)
        EXPECT_NEAR(load, 1.0, 1e-12);
    EXPECT_TRUE(messages.shown.empty());
}

// The limit "1 / ?" cannot be read and family index 5 is past the single family; each failure is
// reported under its handler's name and no window opens.
TEST_F(MainWindowCommands, ErrorsAreReportedUnderTheCommandsNames)
{
    controls::setChecked(deflectionCheck, true);
    limitList->addItem("1 / ?");
    controls::select(limitList, 2);
    calculate->click();
    window.design().Sections.Diagonals.FamilyIndex = 5;
    control<QPushButton>(window, "cmdCalcAndSelect")->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, "cmdCalculate_Click");
    EXPECT_EQ(messages.shown[1].title, "cmdCalcAndSelect_Click");
    EXPECT_TRUE(runner.shownWindows.empty());
}
