// The main window opens the steel, extra steel parameters and catalogue
// manager windows, and what the steel windows return reaches its design and
// its fields.
#include "controls.h"
#include "frmparamerty.h"
#include "frmsteel.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pellidor;
using pellidor::testsupport::control;

namespace {

class CatalogueWindows : public testing::Test {
protected:
    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain window{testCatalogueFolder()};
};

} // namespace

TEST_F(CatalogueWindows, EachCommandOpensItsWindowModally)
{
    window.findChild<QPushButton*>("cmdSteelGet")->click();
    window.findChild<QAction*>("optio")->trigger();
    window.findChild<QAction*>("mnuProfile")->trigger();
    EXPECT_EQ(runner.shownWindows,
              (std::vector<QString>{"frmSteel", "frmParamerty", "frmDataManager"}));
}

TEST_F(CatalogueWindows, ExtraParametersStartFromTheMainWindowsTexts)
{
    controls::setText(window.txtDensitSteel, "7.850");
    controls::setText(window.txtModulYung, "206000");
    controls::setText(window.txtLimitFlex, "120");
    QStringList seen;
    runner.script = [&](QDialog& dialog) {
        auto& extra = static_cast<frmParamerty&>(dialog);
        for (const char* name : {"txtDensity", "txtYung", "txtLimFlex"})
            seen << control<QLineEdit>(extra, name)->text();
        return 0;
    };
    window.findChild<QAction*>("optio")->trigger();
    EXPECT_EQ(seen, (QStringList{"7.850", "206000", "120"}));
}

TEST_F(CatalogueWindows, ClosingTheSteelWindowWritesNothing)
{
    const QString ry = window.txtRy->text();
    const QString steel = window.lblStillName->text();
    window.findChild<QPushButton*>("cmdSteelGet")->click();
    EXPECT_EQ(window.txtRy->text(), ry);
    EXPECT_EQ(window.lblStillName->text(), steel);
}

TEST_F(CatalogueWindows, AppliedSteelReachesTheDesign)
{
    runner.script = [](QDialog& dialog) {
        control<QPushButton>(dialog, "cmdApply")->click();
        return dialog.result();
    };
    window.findChild<QPushButton*>("cmdSteelGet")->click();
    const SteelInput& steel = window.design().Steel;
    EXPECT_EQ(QString::fromStdString(steel.SteelName), window.lblStillName->text());
    EXPECT_EQ(QString::fromStdString(steel.Ry), window.txtRy->text());
    EXPECT_EQ(QString::fromStdString(steel.Gn), window.txtNadegnost->text());
    EXPECT_EQ(QString::fromStdString(steel.Yc), window.txtUsloviyaRabot->text());

    runner.script = [](QDialog& dialog) {
        auto& extra = static_cast<frmParamerty&>(dialog);
        control<QLineEdit>(extra, "txtYung")->setText("206000");
        control<QLineEdit>(extra, "txtDensity")->setText("7,8");
        control<QLineEdit>(extra, "txtLimFlex")->setText("120");
        control<QPushButton>(extra, "cmdApply")->click();
        return dialog.result();
    };
    window.findChild<QAction*>("optio")->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(steel.YoungModulus, "206000");
    EXPECT_EQ(steel.Density, window.txtDensitSteel->text().toStdString());
    EXPECT_EQ(readSteelValues(steel).Density, 7.8);
    EXPECT_EQ(steel.LimitSlenderness, "120");
}
