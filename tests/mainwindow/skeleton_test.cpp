// The main window's controls, menus and status bar, found by their names.
#include "mainwindow.h"
#include "namedcontrol.h"
#include "testfolders.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using pellidor::frmMain;
using pellidor::StatusPanel;
using pellidor::testsupport::control;
using pellidor::testCatalogueFolder;

namespace {

// Builds the names of a control array, numbered from 1: arrayNames("linStoyka", 3) gives
// linStoyka_1, linStoyka_2 and linStoyka_3.
QStringList arrayNames(const char* name, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("%1_%2").arg(name).arg(i);
    return names;
}

} // namespace

TEST(MainWindowSkeleton, EveryNamedControlExists)
{
    frmMain window{testCatalogueFolder()};
    QStringList names = {
        "tabMain", "StatusBarMain", "imgMain", "txtLengthF", "txtHight", "txtLenOporn", "cmbPanelNum",
        "Frame5", "Frame6", "Frame7", "Frame9", "chkProgib", "cmbLenlim", "optBP", "optNP", "txtProgib",
        "lblProgib", "imgLenLimoverflow", "lblStillName", "txtRy", "txtNadegnost", "txtUsloviyaRabot",
        "cmdSteelGet", "imgPrevSchem", "linUpPoyas", "linDownPoyas", "linOpornRaskos", "cmbGdist",
        "imgProfView", "cmbKatalog", "cmbTypeProfile", "cmbSectType", "Picture1", "imgPForce",
        "framPforce", "imgDistForce", "framDistrForce", "imgLoadPreview", "Frame11", "tglUpPoyas",
        "tglDwnPoyas", "cmbKnotNum", "txtForceVal", "chkAllPanels", "cmdAddForce", "cmdClearLoads",
        "chkOwnWeight", "cmdCalculate", "cmdCalcAndSelect", "cmdShowResults", "chkDinloadEnable",
        "txtModulYung", "txtDensitSteel", "txtLimitFlex", "tmrRuningString"};
    // These are the control arrays, each given with its member count.
    names << arrayNames("framNorvexType", 9) << arrayNames("imgNorvexType", 9)
          << arrayNames("optUpPoyas", 4) << arrayNames("optDownPoyas", 4)
          << arrayNames("optElementSection", 5) << arrayNames("imgProfileSec", 5)
          << arrayNames("lblProfilName", 5) << arrayNames("framProfsec", 11)
          << arrayNames("imgProfileSecSelect", 11) << arrayNames("linRaskos", 2)
          << arrayNames("linStoyka", 3);
    // findChild with QObject* matches by object name among all descendants, whatever the control's
    // type. Each name must be found at least once.
    for (const QString& name : names)
        EXPECT_NE(window.findChild<QObject*>(name), nullptr) << name.toStdString();
}

TEST(MainWindowSkeleton, TabsCarryTheirCaptions)
{
    frmMain window{testCatalogueFolder()};
    auto* tabs = control<QTabWidget>(window, "tabMain");
    // The window must have exactly three tabs, each checked for its caption in order.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Параметры фермы"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Сечение элементов"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Вычислить"));
}

TEST(MainWindowSkeleton, MenuItemsCarryCaptionsAndShortcuts)
{
    frmMain window{testCatalogueFolder()};
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // Ampersands mark mnemonic letters and stay in the action's text. Exit carries its key in the
    // caption and has no shortcut, so its expected shortcut string is empty.
    const Row rows[] = {
        {"SaveParam", "Сохранить", "Ctrl+S"},       {"Restore", "Восстановить", "Ctrl+R"},
        {"Exit", "Выход Alt+F4", ""},               {"mnuCalc", "Вычислить", "Ctrl+I"},
        {"mnuSearch", "Подобрать ...", "Ctrl+B"},   {"mnuOtchet", "Отчет расчета ...", "Ctrl+O"},
        {"mnuProfile", "Профильный прокат...", "Ctrl+P"}, {"optio", "Па&раметры стали", "Ctrl+T"},
        {"About", "&О программе...", "Ctrl+A"},     {"UserHelp", "Справка", "Ctrl+H"},
    };
    for (const Row& row : rows) {
        auto* action = window.findChild<QAction*>(row.name);
        ASSERT_NE(action, nullptr) << row.name;
        // The expected strings are UTF-8 literals, converted before comparing.
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(row.shortcut)) << row.name;
    }
    const std::pair<const char*, const char*> menus[] = {
        {"File", "&Файл"}, {"mnuCalcmain", "Расчет"}, {"DataBase", "База данных"},
        {"Options", "&Параметры"}, {"Help", "&Помощь"}};
    for (const auto& [name, caption] : menus)
        EXPECT_EQ(control<QMenu>(window, name)->title(), QString::fromUtf8(caption)) << name;
}

TEST(MainWindowSkeleton, StatusBarHasSixPanels)
{
    frmMain window{testCatalogueFolder()};
    const auto panel = [&](int index) { return control<StatusPanel>(window, "StatusBarMain_Panel", index); };
    // Panels 3 to 5 carry the lock-key labels.
    EXPECT_EQ(panel(3)->text(), "NUM");
    EXPECT_EQ(panel(4)->text(), "CAPS");
    EXPECT_EQ(panel(5)->text(), "SCRL");
    // The window's status bar must be the control named StatusBarMain.
    EXPECT_EQ(window.statusBar(), control<QStatusBar>(window, "StatusBarMain"));
}

TEST(MainWindowSkeleton, CommandButtonsRunTheInstalledCommands)
{
    frmMain window{testCatalogueFolder()};
    int calculated = 0, selected = 0, reported = 0;
    window.onCalculate = [&] { ++calculated; };
    window.onCalcAndSelect = [&] { ++selected; };
    window.onShowResults = [&] { ++reported; };
    const std::pair<const char*, const char*> commands[] = {
        {"cmdCalculate", "mnuCalc"}, {"cmdCalcAndSelect", "mnuSearch"}, {"cmdShowResults", "mnuOtchet"}};
    // Every command is run once from its button and once from its menu item. Each counter reaching
    // 2 shows that both paths reach the installed callback.
    for (const auto& [button, menuItem] : commands) {
        control<QPushButton>(window, button)->click();
        control<QAction>(window, menuItem)->trigger();
    }
    EXPECT_EQ(calculated, 2);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(reported, 2);
}
