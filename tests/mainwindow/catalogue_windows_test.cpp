// The main window opens the steel, extra steel parameters and catalogue
// manager windows, and the steel window writes back into its fields.
#include "frmparamerty.h"
#include "frmsteel.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace pellidor;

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
    window.txtDensitSteel->setText("7.850");
    window.txtModulYung->setText("206000");
    window.txtLimitFlex->setText("120");
    QStringList seen;
    runner.script = [&](QDialog& dialog) {
        auto& extra = static_cast<frmParamerty&>(dialog);
        seen << extra.txtDensity->text() << extra.txtYung->text() << extra.txtLimFlex->text();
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
