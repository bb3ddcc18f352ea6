// The program's start-up design run through the main window as a user runs
// it: on a Russian desktop, where the C library reads and writes a decimal
// comma; with members that carry nothing; with the own weight in the loads.
#include "commands.h"
#include "controls.h"
#include "filebytes.h"
#include "namedcontrol.h"
#include "frmkoeffofuse.h"
#include "mainwindow.h"
#include "messages.h"
#include "resultswindow.h"
#include "russian_c_locale.h"
#include "testfolders.h"
#include "typeddesign.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace pellidor;
using pellidor::testing::RussianCLocale;
using namespace pellidor::commandtest;

namespace {

const QString kStartupFile = QStringLiteral(STARTUP_DESIGN_FILE);

using testsupport::control;

// What the coefficient-of-use window showed.
struct Shown {
    QStringList lines;
    std::map<QString, QString> rows; // grid caption -> value
};

class StartupDesign : public ::testing::Test {
protected:
    StartupDesign()
    {
        runner.script = [this](QDialog& dialog) {
            if (auto* results = qobject_cast<frmKoeffOfUse*>(&dialog)) {
                shown = {resultLines(*results), gridValues(*results)};
            }
            return 1;
        };
    }

    void save(frmMain& window, const QString& name)
    {
        runner.saveAnswers = {name};
        control<QAction>(window, "SaveParam")->trigger();
    }

    void restore(frmMain& window, const QString& name)
    {
        runner.openAnswers = {name};
        control<QAction>(window, "Restore")->trigger();
    }

    // What the calculate command shows, from the loads tab as the user runs it.
    const Shown& calculate(frmMain& window)
    {
        shown = {};
        control<QTabWidget>(window, "tabMain")->setCurrentIndex(2);
        control<QPushButton>(window, "cmdCalculate")->click();
        return shown;
    }

    QString shownMessages() const { return messages.texts().join(" | "); }

    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    Shown shown;
};

std::string joined(const Shown& s)
{
    QStringList all = s.lines;
    for (const auto& [caption, value] : s.rows)
        all << caption + " = " + value;
    return all.join('\n').toStdString();
}

} // namespace

TEST_F(StartupDesign, OnARussianDesktopIsSavedAsTheStartUpFile)
{
    RussianCLocale russian;
    REQUIRE_RUSSIAN_C_LOCALE(russian);
    const auto window = startedWindow();
    save(*window, dir.filePath("design.nsav"));
    EXPECT_EQ(test::readFileBytes(dir.filePath("design.nsav")), test::readFileBytes(kStartupFile));
    EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
}

TEST_F(StartupDesign, OnARussianDesktopIsSavedAsItWasRestored)
{
    RussianCLocale russian;
    REQUIRE_RUSSIAN_C_LOCALE(russian);
    const auto window = startedWindow();
    restore(*window, kStartupFile);
    save(*window, dir.filePath("again.nsav"));
    EXPECT_EQ(test::readFileBytes(dir.filePath("again.nsav")), test::readFileBytes(kStartupFile));
    EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
}

TEST_F(StartupDesign, OnARussianDesktopCalculatesAsEverywhere)
{
    const auto plain = startedWindow();
    loadUpperPanels(*plain, "1");
    const std::string expected = joined(calculate(*plain));
    ASSERT_NE(expected.find(" Левая опора 10,0000 тонн"), std::string::npos) << expected;
    ASSERT_TRUE(messages.shown.empty()) << shownMessages().toStdString();

    RussianCLocale russian;
    REQUIRE_RUSSIAN_C_LOCALE(russian);
    const auto window = startedWindow();
    loadUpperPanels(*window, "1");
    EXPECT_EQ(joined(calculate(*window)), expected);
    EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
}

// Type 1, L 30, H 3, a0 3.5, 1 t/m on every upper panel, limit 400: the
// lower chord is in tension only (its end members carry nothing), so its
// slenderness is held against the tension limit 400, the user's limit too.
TEST_F(StartupDesign, ALowerChordInTensionOnlyIsNotCheckedForStability)
{
    for (const char* panels : {"6", "8"}) {
        SCOPED_TRACE(panels);
        const auto window = startedWindow();
        typeGeometry(*window, "30", "3", "3,5", panels);
        controls::setText(control<QLineEdit>(*window, "txtLimitFlex"), "400");
        loadUpperPanels(*window, "1");
        const Shown& results = calculate(*window);
        EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
        EXPECT_EQ(results.rows.count("Устойчивость нижнего пояса в плоскости фермы"), 0u);
        EXPECT_EQ(results.rows.count("Устойчивость нижнего пояса из плоскости фермы"), 0u);
        EXPECT_EQ(results.rows.at("Гибкость нижнего пояса "),
                  results.rows.at("Гибкость нижнего пояса по предельной гибкости, заданной пользователем"))
            << joined(results);
    }
}

// Ticking and unticking the own weight leaves the panel loads a rounding off
// what they were (0.9999999999999999 t/m): the checks stay what they were.
TEST_F(StartupDesign, OwnWeightTickedAndUntickedGivesTheSameChecks)
{
    for (const char* panels : {"6", "8", "10", "12"}) {
        SCOPED_TRACE(panels);
        const auto window = startedWindow();
        typeGeometry(*window, "20", "1.5", "2", panels);
        loadUpperPanels(*window, "1");
        const Shown before = calculate(*window);
        QCheckBox* ownWeight = control<QCheckBox>(*window, "chkOwnWeight");
        controls::setChecked(ownWeight, true);
        calculate(*window);
        controls::setChecked(ownWeight, false);
        const Shown after = calculate(*window);
        EXPECT_EQ(joined(after), joined(before));
        EXPECT_EQ(after.rows.count("Устойчивость нижнего пояса в плоскости фермы"), 0u);
        EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
    }
}

// The reactions "without" are those of the user's 1 t/m over 20 m exactly,
// not the solved ones less half the mass.
TEST_F(StartupDesign, ReactionsWithoutTheOwnMassAreThoseOfTheUsersLoads)
{
    const auto window = startedWindow();
    loadUpperPanels(*window, "1");
    controls::setChecked(control<QCheckBox>(*window, "chkOwnWeight"), true);
    const Shown& results = calculate(*window);
    const int without = results.lines.indexOf(" Реакции опор без учета собственной массы фермы:");
    ASSERT_GT(without, 0) << joined(results);
    EXPECT_EQ(results.lines[without + 1], " Левая опора 10,0000 тонн");
    EXPECT_EQ(results.lines[without + 2], " Правая опора 10,0000 тонн");
    EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
}

// ---- The first command, before any tab change -------------------------------------

// Straight after start-up the commands check the geometry the window shows
// and calculate it at once.
TEST_F(StartupDesign, CalculateAndSelectRunAtOnceAfterStartUp)
{
    const struct {
        const char* action;
        std::vector<QString> windows;
    } commands[] = {{"mnuCalc", {"frmKoeffOfUse"}}, {"mnuSearch", {"frmSearch", "frmKoeffOfUse"}}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.action);
        const auto window = startedWindow();
        runner.shownWindows.clear();
        control<QAction>(*window, command.action)->trigger();
        EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();
        EXPECT_EQ(runner.shownWindows, command.windows);
        const TrussInput& input = window->design().MainInput;
        EXPECT_EQ(input.Span, 20.0);
        EXPECT_EQ(input.Height, 1.5);
        EXPECT_EQ(input.SupportPanelLength, 2.0);
        EXPECT_EQ(input.PanelCount, 10);
        EXPECT_EQ(window->design().MainResult.NodeCount, 22);
        EXPECT_EQ(control<QTabWidget>(*window, "tabMain")->currentIndex(), 0);
    }
}

TEST_F(StartupDesign, AWrongGeometryStopsTheCommandWithTheChecksMessage)
{
    for (const char* action : {"mnuCalc", "mnuSearch"}) {
        SCOPED_TRACE(action);
        const auto window = startedWindow();
        controls::setText(control<QLineEdit>(*window, "txtHight"), "0");
        runner.shownWindows.clear();
        messages.clear();
        control<QAction>(*window, action)->trigger();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, QStringLiteral("Неверно заданы геометрические параметры фермы.\r"
                                                       "Проверте значение длинны/высоты фермы !"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(runner.shownWindows.empty());
        EXPECT_EQ(window->design().MainResult.NodeCount, 0) << "nothing solved";
    }
}

// The check runs again after the geometry boxes change, typed on the first tab
// or restored from a file, and only then: its warnings come once.
TEST_F(StartupDesign, TheCommandsTakeTheGeometryShownSinceTheLastCheck)
{
    const auto window = startedWindow();
    QAction* calculate = control<QAction>(*window, "mnuCalc");
    const TrussInput& input = window->design().MainInput;

    controls::setText(control<QLineEdit>(*window, "txtLengthF"), "24");
    calculate->trigger();
    EXPECT_EQ(input.Span, 24.0) << "typed, the tab not left";

    restore(*window, kStartupFile);
    calculate->trigger();
    EXPECT_EQ(input.Span, 20.0) << "restored";
    EXPECT_TRUE(messages.shown.empty()) << shownMessages().toStdString();

    // Steep diagonals: the check warns when the tab is left, not again.
    typeGeometry(*window, "12", "3", "2", "10");
    control<QTabWidget>(*window, "tabMain")->setCurrentIndex(1);
    ASSERT_EQ(messages.shown.size(), 1u) << shownMessages().toStdString();
    calculate->trigger();
    EXPECT_EQ(messages.shown.size(), 1u) << shownMessages().toStdString();
    EXPECT_EQ(input.Span, 12.0);
}
