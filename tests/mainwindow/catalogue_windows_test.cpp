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
    control<QPushButton>(window, "cmdSteelGet")->click();
    control<QAction>(window, "optio")->trigger();
    control<QAction>(window, "mnuProfile")->trigger();
    EXPECT_EQ(runner.shownWindows,
              (std::vector<QString>{"frmSteel", "frmParamerty", "frmDataManager"}));
}

TEST_F(CatalogueWindows, ExtraParametersStartFromTheMainWindowsTexts)
{
    controls::setText(control<QLineEdit>(window, "txtDensitSteel"), "7.850");
    controls::setText(control<QLineEdit>(window, "txtModulYung"), "206000");
    controls::setText(control<QLineEdit>(window, "txtLimitFlex"), "120");
    QStringList seen;
    runner.script = [&](QDialog& dialog) {
        auto& extra = static_cast<frmParamerty&>(dialog);
        for (const char* name : {"txtDensity", "txtYung", "txtLimFlex"})
            seen << control<QLineEdit>(extra, name)->text();
        return 0;
    };
    control<QAction>(window, "optio")->trigger();
    EXPECT_EQ(seen, (QStringList{"7.850", "206000", "120"}));
}

TEST_F(CatalogueWindows, ClosingTheSteelWindowWritesNothing)
{
    auto* ryBox = control<QLineEdit>(window, "txtRy");
    auto* steelName = control<QLabel>(window, "lblStillName");
    const QString ry = ryBox->text();
    const QString steel = steelName->text();
    control<QPushButton>(window, "cmdSteelGet")->click();
    EXPECT_EQ(ryBox->text(), ry);
    EXPECT_EQ(steelName->text(), steel);
}

TEST_F(CatalogueWindows, AppliedSteelReachesTheDesign)
{
    runner.script = [](QDialog& dialog) {
        control<QPushButton>(dialog, "cmdApply")->click();
        return dialog.result();
    };
    control<QPushButton>(window, "cmdSteelGet")->click();
    const SteelInput& steel = window.design().Steel;
    const auto boxText = [&](const char* name) { return control<QLineEdit>(window, name)->text(); };
    EXPECT_EQ(QString::fromStdString(steel.SteelName), control<QLabel>(window, "lblStillName")->text());
    EXPECT_EQ(QString::fromStdString(steel.Ry), boxText("txtRy"));
    EXPECT_EQ(QString::fromStdString(steel.Gn), boxText("txtNadegnost"));
    EXPECT_EQ(QString::fromStdString(steel.Yc), boxText("txtUsloviyaRabot"));

    runner.script = [](QDialog& dialog) {
        auto& extra = static_cast<frmParamerty&>(dialog);
        control<QLineEdit>(extra, "txtYung")->setText("206000");
        control<QLineEdit>(extra, "txtDensity")->setText("7,8");
        control<QLineEdit>(extra, "txtLimFlex")->setText("120");
        control<QPushButton>(extra, "cmdApply")->click();
        return dialog.result();
    };
    control<QAction>(window, "optio")->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(steel.YoungModulus, "206000");
    EXPECT_EQ(steel.Density, boxText("txtDensitSteel").toStdString());
    EXPECT_EQ(readSteelValues(steel).Density, 7.8);
    EXPECT_EQ(steel.LimitSlenderness, "120");
}
