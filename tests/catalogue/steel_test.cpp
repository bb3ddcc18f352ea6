// The steel grade table and the steel window: grades and ranges, the Ry of
// each range and kind, Gn per class, Yc from the grid, and what Apply writes.
#include "designfixtures.h"
#include "frmsteel.h"

#include "controls.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace pellidor;
using pellidor::fixtures::defaultSteelInput;
using pellidor::testsupport::control;

namespace {

// The caption and the three values the window chooses.
QStringList texts(const SteelInput& steel)
{
    return {QString::fromStdString(steel.SteelName), QString::fromStdString(steel.Ry),
            QString::fromStdString(steel.Gn), QString::fromStdString(steel.Yc)};
}

// The values the window never changes.
void expectOthersKept(const SteelInput& steel, const char* what)
{
    const SteelInput start = defaultSteelInput();
    EXPECT_EQ(steel.YoungModulus, start.YoungModulus) << what;
    EXPECT_EQ(steel.Density, start.Density) << what;
    EXPECT_EQ(steel.LimitSlenderness, start.LimitSlenderness) << what;
}

void click(QWidget* widget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// The option of responsibility class 1..4, counted from 0.
QRadioButton* responsibilityClass(const frmSteel& window, int option)
{
    return control<QRadioButton>(window, ("optOtvetstven_" + std::to_string(option + 1)).c_str());
}

void pick(frmSteel& window, const QString& grade, int range)
{
    controls::selectText(control<QComboBox>(window, "cmbSteelName"), grade);
    controls::select(control<QComboBox>(window, "cmbSheetThick"), range);
}

// Runs the steel window the way the main window does; `user` acts in it.
std::optional<SteelInput> runSteelWindow(const SteelInput& steel,
                                         const std::function<void(frmSteel&)>& user)
{
    ScriptedModalRunner runner;
    runner.script = [&](QDialog& dialog) {
        auto& window = dynamic_cast<frmSteel&>(dialog);
        user(window);
        return dialog.result();
    };
    return frmSteel::showSteel(steel);
}

// The Ry pairs (sheet / shaped) of every range, grade by grade.
const std::vector<std::pair<QString, QStringList>> kExpectedRy{
    {"С235 ", {"230/230", "220/220", "210/-  ", "190/-  "}},
    {"С245 ", {"240/240", "-  /230"}},
    {"С255 ", {"250/-  ", "240/250", "240/240", "230/230"}},
    {"С275 ", {"270/270", "260/270"}},
    {"С285 ", {"280/-  ", "270/280", "260/270"}},
    {"С345 ", {"335/335", "315/315", "300/-  ", "280/-  ", "270/-  ", "260/-  "}},
    {"С345К", {"335/335"}},
    {"С375 ", {"365/365", "345/345", "325/325"}},
    {"С390 ", {"380/-  "}},
    {"С390К", {"380/-  "}},
    {"С440 ", {"430/-  ", "400/-  "}},
    {"С590 ", {"515/-  "}},
    {"С590К", {"515/-  "}},
};

} // namespace

TEST(SteelTable, BuiltInBytesAreThirteenCrLfLinesAndThreeZeroBytes)
{
    const QByteArray bytes = builtInSteelTable();
    ASSERT_EQ(bytes.size(), 676);
    EXPECT_EQ(bytes.count("\r\n"), 13);
    EXPECT_EQ(bytes.at(672), '\n');
    EXPECT_EQ(bytes.right(3), QByteArray(3, '\0'));
}

TEST(SteelTable, ParsesThirteenGradesAndThirtyOneRanges)
{
    const auto grades = parseSteelTable(builtInSteelTable());
    ASSERT_EQ(grades.size(), 13u);
    std::size_t ranges = 0;
    for (std::size_t g = 0; g < grades.size(); ++g) {
        EXPECT_EQ(grades[g].Name, kExpectedRy[g].first);
        ranges += grades[g].Ranges.size();
    }
    EXPECT_EQ(ranges, 31u);
    EXPECT_EQ(grades[0].Ranges[0].Thickness, QStringLiteral("От 2 до 20     "));
    EXPECT_EQ(grades[1].Ranges[1].RySheet, QStringLiteral("-  "));
    EXPECT_EQ(grades[12].Name, QStringLiteral("С590К"));
}

TEST(SteelTable, FieldsAreCutOrFilledToTheirWidth)
{
    const auto grades = parseSteelTable(QByteArray("\xD1\x32\x33\x35\x36\x37#A very long thickness*12345\r\n"));
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0].Name, QStringLiteral("С2356"));
    EXPECT_EQ(grades[0].Ranges[0].Thickness, QStringLiteral("A very long thi"));
    EXPECT_EQ(grades[0].Ranges[0].RySheet, QStringLiteral("123"));
    EXPECT_EQ(grades[0].Ranges[0].RyShaped, QStringLiteral("   "));
}

TEST(SteelWindow, OpensOnTheFirstGradeAndRangeWithTheDefaults)
{
    frmSteel window(defaultSteelInput());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Стали"));
    EXPECT_EQ(control<QComboBox>(window, "cmbSteelName")->count(), 13);
    EXPECT_EQ(control<QComboBox>(window, "cmbSteelName")->currentText(), QStringLiteral("С235 "));
    EXPECT_EQ(control<QComboBox>(window, "cmbSheetThick")->currentText(), QStringLiteral("От 2 до 20     "));
    EXPECT_EQ(control<QLineEdit>(window, "txtRysheet")->text(), "230");
    EXPECT_EQ(control<QLineEdit>(window, "txtRyfason")->text(), "230");
    EXPECT_FALSE(window.shapedChosen());
    EXPECT_TRUE(responsibilityClass(window, 1)->isChecked());
    EXPECT_DOUBLE_EQ(window.gn(), 1.0);
    EXPECT_DOUBLE_EQ(window.yc(), 0.9);
    EXPECT_EQ(control<QTableWidget>(window, "MSFGridYc")->currentRow(), 0);
    EXPECT_EQ(control<QTableWidget>(window, "MSFGridYc")->rowCount(), 7);
    EXPECT_EQ(control<QLineEdit>(window, "txtRyfason")->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST(SteelWindow, ShowsTheRyOfEveryRangeAndKind)
{
    frmSteel window(defaultSteelInput());
    for (const auto& [grade, pairs] : kExpectedRy) {
        for (int r = 0; r < pairs.size(); ++r) {
            pick(window, grade, r);
            EXPECT_EQ(control<QLineEdit>(window, "txtRysheet")->text() + "/" + control<QLineEdit>(window, "txtRyfason")->text(), pairs[r])
                << grade.toStdString() << " range " << r;
        }
    }
}

TEST(SteelWindow, EachClassGivesItsGn)
{
    const QStringList expected{"1,15", "1", "0,95", "0,9"};
    for (int option = 0; option < 4; ++option) {
        const auto steel = runSteelWindow(defaultSteelInput(), [&](frmSteel& w) {
            responsibilityClass(w, option)->click();
            control<QPushButton>(w, "cmdApply")->click();
        });
        ASSERT_TRUE(steel) << "option " << option + 1;
        EXPECT_EQ(QString::fromStdString(steel->Gn), expected[option]) << "option " << option + 1;
    }
}

struct ApplyCase {
    const char* name;
    QString grade;
    int range;
    bool shaped;
    QString caption;
    QString ry;
};

TEST(SteelWindow, ApplyGivesTheFourValues)
{
    const std::vector<ApplyCase> cases{
        {"first range, sheet", "С235 ", 0, false, "Сталь С235  От 2 до 20     ", "230"},
        {"no sheet value: the shaped one", "С245 ", 1, false, "Сталь С245  Св. 20 до 30   ", "230"},
        {"no shaped value: the sheet one", "С235 ", 3, true, "Сталь С235  Св. 100        ", "190"},
        {"shaped chosen", "С255 ", 1, true, "Сталь С255  От 4 до 10     ", "250"},
        {"five-letter grade", "С345К", 0, false, "Сталь С345К От 4 до 10     ", "335"},
    };
    for (const auto& c : cases) {
        const auto steel = runSteelWindow(defaultSteelInput(), [&](frmSteel& w) {
            pick(w, c.grade, c.range);
            click(c.shaped ? control<QLineEdit>(w, "txtRyfason") : control<QLineEdit>(w, "txtRysheet"));
            control<QPushButton>(w, "cmdApply")->click();
        });
        ASSERT_TRUE(steel) << c.name;
        EXPECT_EQ(texts(*steel), (QStringList{c.caption, c.ry, "1", "0,9"})) << c.name;
        expectOthersKept(*steel, c.name);
    }
}

TEST(SteelWindow, ClosingWithoutApplyGivesNothing)
{
    const auto steel = runSteelWindow(defaultSteelInput(), [](frmSteel& w) {
        pick(w, "С440 ", 1);
        responsibilityClass(w, 0)->click();
        w.reject();
        EXPECT_EQ(texts(w.steel()), texts(defaultSteelInput()));
    });
    EXPECT_FALSE(steel);
}

TEST(SteelWindow, PickingAnotherGradeKeepsTheChosenBox)
{
    frmSteel window(defaultSteelInput());
    click(control<QLineEdit>(window, "txtRyfason"));
    pick(window, "С375 ", 2);
    EXPECT_TRUE(window.shapedChosen());
    EXPECT_EQ(control<QLineEdit>(window, "txtRyfason")->palette().color(QPalette::Base),
              window.palette().color(QPalette::Base));
    EXPECT_EQ(control<QLineEdit>(window, "txtRysheet")->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST(SteelWindow, TypedThicknessGoesIntoTheCaptionWithTheRyPickedLast)
{
    const auto steel = runSteelWindow(defaultSteelInput(), [](frmSteel& w) {
        pick(w, "С345 ", 1);
        control<QComboBox>(w, "cmbSheetThick")->setEditText(QStringLiteral("12 мм"));
        control<QPushButton>(w, "cmdApply")->click();
    });
    ASSERT_TRUE(steel);
    EXPECT_EQ(steel->SteelName, "Сталь С345  12 мм");
    EXPECT_EQ(steel->Ry, "315");
}

TEST(SteelWindow, YcIsTakenFromTheRowWhereTheSelectionEnds)
{
    const auto first = runSteelWindow(defaultSteelInput(), [](frmSteel& w) {
        control<QTableWidget>(w, "MSFGridYc")->setCurrentCell(1, 1);
        control<QTableWidget>(w, "MSFGridYc")->setRangeSelected(QTableWidgetSelectionRange(1, 0, 4, 2), true);
        control<QTableWidget>(w, "MSFGridYc")->setCurrentCell(4, 1, QItemSelectionModel::NoUpdate);
        EXPECT_EQ(control<QTableWidget>(w, "MSFGridYc")->selectionModel()->selectedRows().size(), 4);
        control<QPushButton>(w, "cmdApply")->click();
    });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Yc, "0,95");

    const auto second = runSteelWindow(*first, [](frmSteel& w) {
        control<QTableWidget>(w, "MSFGridYc")->setCurrentCell(1, 2);
        control<QPushButton>(w, "cmdApply")->click();
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Yc, "0,8");
}

TEST(SteelWindow, WithoutItsTableApplyGivesNothingAndSaysWhy)
{
    RecordingMessages messages;
    frmSteel window(defaultSteelInput(), QByteArray());
    ASSERT_EQ(messages.texts(), QStringList{"Ошибка считывания из ресурсов "});
    EXPECT_EQ(control<QComboBox>(window, "cmbSteelName")->count(), 0);

    control<QPushButton>(window, "cmdApply")->click();
    EXPECT_EQ(texts(window.steel()), texts(defaultSteelInput()));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("не изменены")));
    EXPECT_EQ(window.result(), QDialog::Rejected);
    for (const auto& shown : messages.shown)
        EXPECT_EQ(shown.parent, "frmSteel");
}

// Each row shows its whole text and each caption fits, in the desktop's font:
// the grid's sizes are never below what the view itself asks for.
TEST(SteelWindow, GridShowsWholeTextsAndCaptions)
{
    frmSteel window(defaultSteelInput());
    QTableWidget* grid = control<QTableWidget>(window, "MSFGridYc");
    const QAbstractItemView* view = grid;
    const QHeaderView* header = grid->horizontalHeader();
    EXPECT_EQ(grid->textElideMode(), Qt::ElideNone);
    EXPECT_LE(header->sizeHint().height(), header->height());
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_LE(header->sectionSizeHint(c), grid->columnWidth(c)) << "column " << c;
    const int twips[] = {1500, 1400, 600, 450, 1200, 900, 2000};
    for (int r = 0; r < grid->rowCount(); ++r) {
        EXPECT_LE(view->sizeHintForRow(r), grid->rowHeight(r)) << "row " << r + 1;
        EXPECT_GE(grid->rowHeight(r), twips[r] / 15) << "row " << r + 1;
    }
}
