// The calculate and select commands on a stand-in main window: the windows
// they show, what applying or cancelling a selection leaves, and their error
// reports.
#include "commandfixtures.h"
#include "frmkoeffofuse.h"
#include "frmsearch.h"
#include "messages.h"
#include "namedcontrol.h"
#include "resultswindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::fixtures;
using pellidor::testsupport::control;

namespace {

// What the test saw of the two windows.
struct Seen {
    // The lines of every coefficient window shown, appended in the order the windows appeared.
    QStringList forceLines;
    // The caption and value of each grid row, appended the same way.
    std::vector<std::pair<QString, QString>> gridRows;
    // This field and the next three hold one entry per group row of the selection window, in
    // display order. Row 1 is the upper chord, 4 the verticals and 5 the support diagonals.
    QStringList proposedNames;
    QStringList worries;
    std::vector<QColor> nameColours;
    std::vector<bool> rowHidden;
};

// Sends every modal dialog the commands open through inspect. The host starts from the default
// truss over one family of angles.
class Commands : public ::testing::Test {
protected:
    Commands()
    {
        // The runner calls this script instead of showing the dialog, and takes its return value
        // as the dialog's result.
        runner.script = [this](QDialog& dialog) { return inspect(dialog); };
    }

    // A coefficient window is recorded and closed with its own button. A selection window has each
    // group row recorded and is then applied or left unapplied. Any other dialog just returns 0.
    int inspect(QDialog& dialog)
    {
        if (auto* coefficients = qobject_cast<frmKoeffOfUse*>(&dialog)) {
            seen.forceLines << commandtest::resultLines(*coefficients);
            const auto rows = commandtest::gridRows(*coefficients);
            seen.gridRows.insert(seen.gridRows.end(), rows.begin(), rows.end());
            control<QPushButton>(*coefficients, "cmdClose")->click();
            return dialog.result();
        }
        auto* search = qobject_cast<frmSearch*>(&dialog);
        if (!search)
            return 0;
        // The row controls are numbered from 1 to kGroupCount, one row per group.
        for (int row = 1; row <= kGroupCount; ++row) {
            const QLabel* name = control<QLabel>(*search, "lblProfilName", row);
            seen.proposedNames << name->text();
            seen.worries << control<QLabel>(*search, "lblWorry", row)->text();
            seen.nameColours.push_back(name->palette().color(QPalette::WindowText));
            seen.rowHidden.push_back(name->isHidden());
        }
        if (!apply)
            return 0; // the close box
        // Applying is what lets the command take over the proposed sections.
        control<QPushButton>(*search, "cmdApply")->click();
        return dialog.result();
    }

    // Turns the deflection check on for the upper or the lower chord, with a limit text of the
    // form "1 / N".
    void checkDeflection(bool upperChord, const char* limit)
    {
        host.state.Switches.DeflectionCheck = true;
        host.state.Switches.DeflectionOnUpperChord = upperChord;
        host.state.Switches.DeflectionLimit = limit;
    }

    // Returns the first row with that caption, or an empty string when there is none. The empty
    // string then fails any comparison with an N5 value.
    QString gridValue(const QString& caption) const
    {
        for (const auto& [c, value] : seen.gridRows)
            if (c == caption)
                return value;
        return {};
    }

    ProfileFamilyList families{angleFamily(20)};
    FakeHost host{defaultTruss(uniformSections(families, 1, 1)), families};
    RecordingMessages messages;
    ScriptedModalRunner runner;
    bool apply = true;
    Seen seen;
};

} // namespace

// Without the deflection check, the command opens only the coefficient window and reports nothing.
TEST_F(Commands, CalculateShowsTheCoefficientWindowOnly)
{
    CalculateCommand(host);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmKoeffOfUse"});
    ASSERT_FALSE(seen.forceLines.empty());
    EXPECT_EQ(seen.forceLines.front(), " Усилия в стержнях фермы даны с лева на право");
    EXPECT_EQ(seen.forceLines.back(), " ");
    EXPECT_EQ(seen.gridRows.front(), std::pair(QString("*** Верхний пояс"), QString("***")));
    EXPECT_EQ(gridValue("Прочность верхнего пояса"), N5(host.state.MainChecks.UpperChord.CoefStrength));
    EXPECT_TRUE(host.shownDeflections.empty());
}

TEST_F(Commands, CalculateWithTheDeflectionCheckAppendsItsLines)
{
    checkDeflection(true, "1 / 120");
    CalculateCommand(host);
    ASSERT_EQ(host.shownDeflections.size(), 1u);
    const DeflectionResult d = host.shownDeflections[0];
    // A limit of 1 / 120 on the 20 m span allows 20 / 120 ≈ 0.1667 m.
    EXPECT_DOUBLE_EQ(d.allowed, 20.0 / 120.0);
    // The deflection lines close the list, after the force list's trailing blank.
    EXPECT_EQ(seen.forceLines.mid(seen.forceLines.size() - 4), DeflectionLines(d));

    host.shownDeflections.clear();
    // Cleared so the second run's lines are not mixed with those of the first.
    seen = {};
    host.state.Switches.DeflectionOnUpperChord = false;
    CalculateCommand(host);
    ASSERT_EQ(host.shownDeflections.size(), 1u);
    // The same truss gives a different deflection when it is measured on the lower chord.
    EXPECT_NE(host.shownDeflections[0].deflection, d.deflection);
}

TEST_F(Commands, AFailedMemberCheckShowsNoDeflectionAsPassed)
{
    host.state.Steel.LimitSlenderness = "0"; // the check cannot divide by it
    checkDeflection(true, "1 / 120");
    CalculateCommand(host);
    ASSERT_FALSE(messages.shown.empty()); // the check's own report
    EXPECT_FALSE(host.state.MainChecks.Succeeded);
    EXPECT_TRUE(host.shownDeflections.empty());
    // The earlier deflection is cleared once. The list ends with the not-checked notice, and the
    // grid holds only the single notice row.
    EXPECT_EQ(host.clearedDeflections, 1);
    EXPECT_EQ(seen.forceLines.mid(seen.forceLines.size() - 2), DeflectionNotCheckedLines());
    EXPECT_EQ(seen.gridRows.size(), 1u);
}

TEST_F(Commands, CalculateWithAnUnreadableLimitReportsAndShowsNothing)
{
    // Both limits run in turn and the messages accumulate. The non-number gives a type mismatch
    // and the zero gives division by zero, each under the command's title, and no window opens.
    for (const char* limit : {"1 / x", "1 / 0"}) {
        checkDeflection(true, limit);
        CalculateCommand(host);
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, " Err # 13 Discription : Type mismatch");
    EXPECT_EQ(messages.shown[1].text, " Err # 11 Discription : Division by zero");
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.title, "cmdCalculate_Click");
        EXPECT_EQ(shown.icon, MsgIcon::Critical);
    }
    EXPECT_TRUE(runner.shownWindows.empty());
    EXPECT_TRUE(host.shownDeflections.empty());
}

TEST_F(Commands, CalculateWithOwnWeightOnAnEmptySolveKeepsTheLoads)
{
    // With type 5 and own weight, the solve gives nothing, so the command reports an error. The
    // panel loads, the own-weight record and the drawing stay as they were.
    host.state.MainInput.TrussType = 5;
    host.state.Switches.OwnWeight = true;
    CalculateCommand(host);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.last().title, "cmdCalculate_Click");
    EXPECT_TRUE(runner.shownWindows.empty());
    EXPECT_EQ(host.state.MainInput.Qup, std::vector<double>(10, 1.0));
    EXPECT_EQ(host.state.MainInput.Qdwn, std::vector<double>(10, 0.0));
    EXPECT_FALSE(host.state.OwnWeight.Added);
    EXPECT_EQ(host.redraws, 0);
}

TEST_F(Commands, ApplyingTheSelectionTakesOverSectionsChecksAndNames)
{
    CalcAndSelectCommand(host);
    // Selecting shows the proposal first, then the coefficient window.
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{"frmSearch", "frmKoeffOfUse"}));
    const SectionSet& taken = host.state.Sections;
    // Sections start at size index 1, so a larger index means the proposed size was taken over.
    EXPECT_GT(taken.UpperChord.SizeIndex, 1);
    ASSERT_EQ(host.shownNames.size(), 1u);
    // The names follow display order: index 3 is the verticals and index 4 the support diagonals.
    const std::array<QString, kGroupCount>& names = host.shownNames[0];
    EXPECT_EQ(names[0], QString::fromStdString(taken.UpperChord.Profile.Name));
    EXPECT_EQ(names[3], QString::fromStdString(taken.Verticals.Profile.Name));
    EXPECT_EQ(names[4], QString::fromStdString(taken.SupportDiagonals.Profile.Name));
    EXPECT_EQ(seen.proposedNames, QStringList(names.begin(), names.end()));
    // Two spaces is the worry text of every group for which an adequate size was found.
    EXPECT_EQ(seen.worries, QStringList(kGroupCount, "  "));
    // The coefficients shown are those of the taken-over sizes.
    const SteelValues s = defaultSteel();
    // Rechecking the taken sections with the default steel gives the shown coefficient and the
    // stored mass, so the window reflects the new sizes.
    const CheckResult recheck =
        CheckStress(host.state.MainInput, host.state.MainResult, s, taken, false, messages);
    EXPECT_EQ(gridValue("Прочность верхнего пояса"), N5(recheck.UpperChord.CoefStrength));
    EXPECT_DOUBLE_EQ(host.state.MainChecks.Mass, recheck.Mass);
}

TEST_F(Commands, ClosingTheSelectionWindowKeepsTheUsersSections)
{
    apply = false;
    // Closed unapplied, the command keeps the user's sections and shows no names. The grid
    // reflects those sections even though the proposal differed.
    const SectionSet before = host.state.Sections;
    CalcAndSelectCommand(host);
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{"frmSearch", "frmKoeffOfUse"}));
    EXPECT_EQ(host.state.Sections.UpperChord.SizeIndex, before.UpperChord.SizeIndex);
    EXPECT_EQ(host.state.Sections.Diagonals.SizeIndex, before.Diagonals.SizeIndex);
    EXPECT_TRUE(host.shownNames.empty());
    EXPECT_EQ(gridValue("Прочность верхнего пояса"), N5(host.state.MainChecks.UpperChord.CoefStrength));
    EXPECT_NE(seen.proposedNames[0], QString::fromStdString(before.UpperChord.Profile.Name));
}

TEST_F(Commands, AGroupWithoutAnAdequateSizeIsShownInRed)
{
    // A second family holds only two small angles, and the lower chord is taken from it. Its row
    // then shows "Подбор невозможен" in red, while the upper chord's row stays plain.
    host.families.push_back(family({angle(2), angle(3)}));
    host.state.Sections.LowerChord = section(host.families, 2, 1);
    CalcAndSelectCommand(host);
    ASSERT_EQ(seen.worries.size(), kGroupCount);
    EXPECT_EQ(seen.worries[1], "Подбор невозможен");
    EXPECT_EQ(seen.nameColours[1], QColor(255, 0, 0));
    EXPECT_EQ(seen.worries[0], "  ");
    EXPECT_NE(seen.nameColours[0], QColor(255, 0, 0));
    EXPECT_EQ(host.state.Sections.LowerChord.SizeIndex, 2);
}

TEST_F(Commands, TrussType3HidesTheVerticalsRow)
{
    host.state.MainInput.TrussType = 3;
    host.state.MainInput.Pdwn.assign(10, 0.0);
    host.state.MainInput.Qdwn.assign(9, 0.0);
    CalcAndSelectCommand(host);
    // Only the fourth row, the verticals, is hidden, and their size index stays at 1.
    EXPECT_EQ(seen.rowHidden, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(host.state.Sections.Verticals.SizeIndex, 1);
}

TEST_F(Commands, AnErrorDuringTheSelectionReportsAndShowsNothing)
{
    // The catalogue holds one family, so family index 7 is out of range. The result is one error
    // under the command's title, no window, and the upper chord still at index 1.
    host.state.Sections.Diagonals.FamilyIndex = 7;
    CalcAndSelectCommand(host);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "cmdCalcAndSelect_Click");
    EXPECT_EQ(messages.last().text, " Err # 9 Discription : Subscript out of range");
    EXPECT_TRUE(runner.shownWindows.empty());
    EXPECT_EQ(host.state.Sections.UpperChord.SizeIndex, 1);
}

TEST(frmKoeffOfUse, AFillReplacesTheWholeContent)
{
    frmKoeffOfUse window;
    window.fill({"a", "b"}, {{"x", "1"}, {"y", "2"}});
    window.appendLines({"c"});
    // A second fill clears the list, including the appended line, and the grid, so each ends with
    // one entry.
    window.fill({"d"}, {{"z", "3"}});
    const auto* grid = control<QTableWidget>(window, "MSFlexGKoefUse");
    EXPECT_EQ(control<QListWidget>(window, "lstForces")->count(), 1);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "z");
    EXPECT_EQ(window.windowTitle(), "Коэффициенты использования и усилия в стержнях");
}
