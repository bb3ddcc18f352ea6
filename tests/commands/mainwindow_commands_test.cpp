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
        const Design design = defaultTruss(uniformSections(families, 1, 1));
        window.ProfileFamilies = families;
        window.MainInput = design.input;
        window.Sections = design.sections;
        window.Pup = design.Pup;
        window.Qup = design.Qup;
        window.Pdwn = design.Pdwn;
        window.Qdwn = design.Qdwn;
        window.OwnWeightAdded = false;
        window.OwnWeightLoad = 0.0;
        const std::pair<QLineEdit*, const char*> steel[] = {
            {window.txtRy, "240"},           {window.txtModulYung, "210000"},
            {window.txtUsloviyaRabot, "0,9"}, {window.txtNadegnost, "1"},
            {window.txtDensitSteel, "7.850"}, {window.txtLimitFlex, "150"}};
        for (const auto& [box, text] : steel)
            box->setText(text);
        window.chkDinloadEnable->setChecked(false);
        window.chkOwnWeight->setChecked(false);
        window.chkProgib->setChecked(false);
        window.optBP->setChecked(true);
        window.cmbLenlim->clear();
        window.cmbLenlim->addItems({"1 / 120", "1 / 150"});
        window.cmbLenlim->setCurrentIndex(0);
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
        DesignData data = d.data();
        RunTrussAnalysis(data, defaultSteel(), {}, quiet, {});
        return d;
    }();
    EXPECT_DOUBLE_EQ(window.MainChecks.Mass, expected.checks.Mass);
    EXPECT_DOUBLE_EQ(window.MainChecks.UpperChord.CoefStabilityOut,
                     expected.checks.UpperChord.CoefStabilityOut);
    EXPECT_EQ(lines, ForceListLines(expected.input, expected.result, expected.checks, false));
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
    window.chkProgib->setChecked(true);
    window.cmdCalculate->click();
    const double f = CalcMaxProgib(window.MainInput, window.MainResult, window.MainChecks, true, 210000.0);
    ASSERT_GT(f, 20.0 / 120.0);
    EXPECT_EQ(window.tabMain->currentIndex(), 0);
    EXPECT_EQ(window.txtProgib->text(), N5(f));
    EXPECT_FALSE(window.imgLenLimoverflow->picture().isNull());
    EXPECT_EQ(lines.mid(lines.size() - 3, 1), QStringList{"Не выполнено условие жесткости !!! "});

    window.Sections = uniformSections(families, 1, 20);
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
    EXPECT_EQ(proposed[0], QString::fromStdString(window.Sections.UpperChord.Profile.Name));
    EXPECT_GT(window.Sections.UpperChord.SizeIndex, 1);
}

TEST_F(MainWindowCommands, OwnWeightAddedByTheRunComesOutWhenTheBoxIsCleared)
{
    controls::setChecked(window.chkOwnWeight, true);
    window.cmdCalculate->click();
    window.cmdCalculate->click();
    ASSERT_TRUE(window.OwnWeightAdded);
    const double q = window.OwnWeightLoad;
    ASSERT_GT(q, 0.0);
    for (double load : window.Qup)
        EXPECT_EQ(load, 1.0 + q);
    EXPECT_EQ(window.MainInput.Qdwn, std::vector<double>(10, q));

    controls::setChecked(window.chkOwnWeight, false);
    EXPECT_FALSE(window.OwnWeightAdded);
    for (double load : window.Qup)
        EXPECT_NEAR(load, 1.0, 1e-12);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowCommands, ErrorsAreReportedUnderTheCommandsNames)
{
    window.chkProgib->setChecked(true);
    window.cmbLenlim->addItem("1 / ?");
    window.cmbLenlim->setCurrentIndex(2);
    window.cmdCalculate->click();
    window.Sections.Diagonals.FamilyIndex = 5;
    window.cmdCalcAndSelect->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, "cmdCalculate_Click");
    EXPECT_EQ(messages.shown[1].title, "cmdCalcAndSelect_Click");
    EXPECT_TRUE(runner.shownWindows.empty());
}
