// The calculate and select commands behind the main window's buttons and menu
// items: what they read from its controls and what they leave on it.
#include "commandfixtures.h"
#include "controls.h"
#include "frmkoeffofuse.h"
#include "frmsearch.h"
#include "mainwindow.h"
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

namespace {

class MainWindowCommands : public ::testing::Test {
protected:
    MainWindowCommands()
    {
        installCommands(window);
        window.tabMain->setCurrentIndex(2);
        const Design truss = defaultTruss(uniformSections(families, 1, 1));
        window.ProfileFamilies = families;
        Design& design = window.design();
        design.MainInput = truss.MainInput;
        design.Sections = truss.Sections;
        design.MainInput.Pup = truss.MainInput.Pup;
        design.MainInput.Qup = truss.MainInput.Qup;
        design.MainInput.Pdwn = truss.MainInput.Pdwn;
        design.MainInput.Qdwn = truss.MainInput.Qdwn;
        design.OwnWeight.Added = false;
        design.OwnWeight.Load = 0.0;
        // The commands read the steel and the switches as the controls gave them.
        const std::pair<QLineEdit*, const char*> steel[] = {
            {window.txtRy, "240"},           {window.txtModulYung, "210000"},
            {window.txtUsloviyaRabot, "0,9"}, {window.txtNadegnost, "1"},
            {window.txtDensitSteel, "7.850"}, {window.txtLimitFlex, "150"}};
        for (const auto& [box, text] : steel)
            controls::setText(box, text);
        controls::setChecked(window.chkDinloadEnable, false);
        controls::setChecked(window.chkOwnWeight, false);
        controls::setChecked(window.chkProgib, false);
        controls::setChecked(window.optBP, true);
        window.cmbLenlim->clear();
        window.cmbLenlim->addItems({"1 / 120", "1 / 150"});
        controls::select(window.cmbLenlim, 0);
        runner.script = [this](QDialog& dialog) { return inspect(dialog); };
    }

    int inspect(QDialog& dialog)
    {
        if (auto* coefficients = qobject_cast<frmKoeffOfUse*>(&dialog)) {
            lines.clear();
            for (int i = 0; i < coefficients->lstForces->count(); ++i)
                lines << coefficients->lstForces->item(i)->text();
            return 1;
        }
        if (auto* search = qobject_cast<frmSearch*>(&dialog)) {
            proposed.clear();
            for (QLabel* name : search->lblProfilName)
                proposed << name->text();
            search->cmdApply->click();
            return 1;
        }
        return 0;
    }

    ProfileFamilyList families{angleFamily(20)};
    frmMain window{testCatalogueFolder()};
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QStringList lines;
    QStringList proposed;
};

} // namespace

TEST_F(MainWindowCommands, CalculateReadsTheSteelBoxesAndShowsTheResults)
{
    window.cmdCalculate->click();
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
    EXPECT_EQ(window.tabMain->currentIndex(), 2);
    EXPECT_TRUE(window.txtProgib->text().isEmpty());
}

TEST_F(MainWindowCommands, TheMenuItemGivesWhatTheButtonGives)
{
    window.cmdCalculate->click();
    const QStringList byButton = lines;
    window.mnuCalc->trigger();
    EXPECT_EQ(lines, byButton);
    EXPECT_EQ(runner.shownWindows.size(), 2u);
}

TEST_F(MainWindowCommands, TheDeflectionCheckShowsItsResultOnTheFirstTab)
{
    controls::setChecked(window.chkProgib, true);
    window.cmdCalculate->click();
    const Design& design = window.design();
    const double f =
        CalcMaxProgib(design.MainInput, design.MainResult, design.MainChecks, true, 210000.0);
    ASSERT_GT(f, 20.0 / 120.0);
    EXPECT_EQ(window.tabMain->currentIndex(), 0);
    EXPECT_EQ(window.txtProgib->text(), N5(f));
    EXPECT_FALSE(window.imgLenLimoverflow->picture().isNull());
    EXPECT_EQ(lines.mid(lines.size() - 3, 1), QStringList{"Не выполнено условие жесткости !!! "});

    window.design().Sections = uniformSections(families, 1, 20);
    window.cmdCalculate->click();
    EXPECT_TRUE(window.imgLenLimoverflow->picture().isNull());
}

TEST_F(MainWindowCommands, SelectAndApplyWritesTheProfileLabels)
{
    window.mnuSearch->trigger();
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{"frmSearch", "frmKoeffOfUse"}));
    ASSERT_EQ(proposed.size(), kGroupCount);
    for (int i = 0; i < kGroupCount; ++i)
        EXPECT_EQ(window.lblProfilName[i]->text(), proposed[i]);
    EXPECT_EQ(proposed[0], QString::fromStdString(window.design().Sections.UpperChord.Profile.Name));
    EXPECT_GT(window.design().Sections.UpperChord.SizeIndex, 1);
}

TEST_F(MainWindowCommands, OwnWeightAddedByTheRunComesOutWhenTheBoxIsCleared)
{
    controls::setChecked(window.chkOwnWeight, true);
    window.cmdCalculate->click();
    window.cmdCalculate->click();
    ASSERT_TRUE(window.design().OwnWeight.Added);
    const double q = window.design().OwnWeight.Load;
    ASSERT_GT(q, 0.0);
    for (double load : window.design().MainInput.Qup)
        EXPECT_EQ(load, 1.0 + q);
    EXPECT_EQ(window.design().MainInput.Qdwn, std::vector<double>(10, q));

    controls::setChecked(window.chkOwnWeight, false);
    EXPECT_FALSE(window.design().OwnWeight.Added);
    for (double load : window.design().MainInput.Qup)
        EXPECT_NEAR(load, 1.0, 1e-12);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowCommands, ErrorsAreReportedUnderTheCommandsNames)
{
    controls::setChecked(window.chkProgib, true);
    window.cmbLenlim->addItem("1 / ?");
    controls::select(window.cmbLenlim, 2);
    window.cmdCalculate->click();
    window.design().Sections.Diagonals.FamilyIndex = 5;
    window.cmdCalcAndSelect->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, "cmdCalculate_Click");
    EXPECT_EQ(messages.shown[1].title, "cmdCalcAndSelect_Click");
    EXPECT_TRUE(runner.shownWindows.empty());
}
