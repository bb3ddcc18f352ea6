// Truss geometry input: the geometry check, the type pictures with the
// panel-count list, the deflection options and the list fillers.
#include "mainwindow.h"
#include "testfolders.h"
#include "controls.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "listitems.h"

using namespace pellidor;
using pellidor::testsupport::control;

namespace {

// Message texts are compared verbatim, including the \r breaks and the spacing around them.
const QString kProportionWarning =
    QStringLiteral("Соотношение высоты фермы и длинны панели вызывают сомнения \r"
                   "в оптимальности выбора соотношений длинна фермы - высота фермы - !\r"
                   " кол-во панелей. Угол наклона раскосов > 65 град .");
const QString kHigherThanLong = QStringLiteral("Высота фермы превышает ее длинну !\r"
                                               "Возможно данный случай продиктован конструктивно,\r"
                                               " но не лучше ли использовать простую балку ? .");
const QString kWrongGeometry = QStringLiteral("Неверно заданы геометрические параметры фермы.\r"
                                              "Проверте значение длинны/высоты фермы !");
const QString kEndPanelTooLong =
    QStringLiteral("Неверно задана длинна опорных панелей фермы.\r"
                   "Длинна опорной панели должна быть меньше половины пролета фермы !");

// Members are built in declaration order and destroyed in reverse. The message recorder and the
// modal-window runner therefore exist before the window is constructed and outlive it, and tests
// read both after acting on the window.
class Geometry : public testing::Test {
protected:
    // The type picture is clicked first because choosing a type refills the panel-count list;
    // selecting the count afterwards makes it stick. Messages are cleared last, so only those
    // raised by the step that follows are counted.
    void enter(int type, const char* span, const char* height, const char* endPanel, const char* panels)
    {
        window.imgNorvexType_Click(type);
        controls::setText(control<QLineEdit>(window, "txtLengthF"), QString::fromUtf8(span));
        controls::setText(control<QLineEdit>(window, "txtHight"), QString::fromUtf8(height));
        controls::setText(control<QLineEdit>(window, "txtLenOporn"), QString::fromUtf8(endPanel));
        controls::selectText(control<QComboBox>(window, "cmbPanelNum"), QString::fromUtf8(panels));
        messages.clear();
    }

    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain window{testCatalogueFolder()};
};

// storedEndPanel is the end-panel length MainInput must hold after the check. It differs from the
// typed text when the entry is empty, not positive, or ignored by the type.
struct GeometryCase {
    const char* name;
    int type;
    const char* span;
    const char* height;
    const char* endPanel;
    const char* panels;
    double storedEndPanel;
    const QString* message; // nullptr: none
};

} // namespace

TEST_F(Geometry, StoresTheGeometryAndWarnsOnlyAboutImplausibleProportions)
{
    // Worked values: an empty, 0 or negative end panel on type 1 is stored as 20 / 10 = 2.0, and
    // type 3 stores 12 / 10 = 1.2 or 20 / 10 = 2.0 whatever is typed. An end panel one step below
    // half of 20 is accepted, while exactly 10 is refused in the end-panel test. The proportion
    // cases warn but still store the entered geometry.
    const GeometryCase cases[] = {
        {"plain type 1", 1, "20", "1.5", "2", "10", 2.0, nullptr},
        {"end panel empty", 1, "20", "1.5", "", "10", 2.0, nullptr},
        {"end panel 0", 1, "20", "1.5", "0", "10", 2.0, nullptr},
        {"end panel negative", 1, "20", "1.5", "-3", "10", 2.0, nullptr},
        {"type 3 ignores the end panel", 3, "12", "1.5", "5", "10", 1.2, nullptr},
        {"steep diagonals", 1, "12", "3", "2", "10", 2.0, &kProportionWarning},
        {"steep end panel", 1, "20", "1.5", "0,5", "10", 0.5, &kProportionWarning},
        {"higher than long", 1, "2", "3", "0,5", "4", 0.5, &kHigherThanLong},
        {"decimal comma", 1, "20,5", "1.5", "2", "10", 2.0, nullptr},
        {"end panel just under half the span", 1, "20", "1.5", "9,999999999999998", "10",
         std::nextafter(10.0, 0.0), nullptr},
        {"type 2 end panel under half the span", 2, "20", "1.5", "9.99", "10", 9.99, nullptr},
        {"type 4 end panel under half the span", 4, "20", "1.5", "9.99", "10", 9.99, nullptr},
        {"type 3 ignores an end panel longer than half", 3, "20", "1.5", "12", "10", 2.0, nullptr},
    };
    // Expected numbers go through StrToDouble like the input, so "20,5" and "9,999999999999998"
    // are compared after the same conversion.
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.type, c.span, c.height, c.endPanel, c.panels);
        window.CheckTrussGeometry();
        EXPECT_EQ(window.design().MainInput.Span, StrToDouble(c.span));
        EXPECT_EQ(window.design().MainInput.Height, StrToDouble(c.height));
        EXPECT_EQ(window.design().MainInput.PanelCount, QString(c.panels).toInt());
        EXPECT_DOUBLE_EQ(window.design().MainInput.SupportPanelLength, c.storedEndPanel);
        // A warning must be the only message and must use the information icon; a plausible
        // geometry must show nothing at all.
        if (c.message) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.last().text, *c.message);
            EXPECT_EQ(messages.last().icon, MsgIcon::Information);
            EXPECT_EQ(messages.last().title, "Pellidor v 1.0.0 (alpha)");
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

TEST_F(Geometry, RejectsSpanOrHeightNotPositiveAndGoesBackToTheFirstTab)
{
    // This accepted baseline of 18, 2 and 10 panels must remain stored after every rejection
    // below.
    enter(1, "18", "2", "2", "10");
    window.CheckTrussGeometry();
    auto* tabs = control<QTabWidget>(window, "tabMain");
    // Zero, non-numeric, empty and negative values are all refused the same way.
    const char* rejected[][2] = {{"0", "1.5"}, {"20", "abc"}, {"", "1.5"}, {"-5", "1"}};
    for (const auto& [span, height] : rejected) {
        SCOPED_TRACE(span);
        enter(1, span, height, "2", "12");
        // Leaving the first tab runs the check. enter cleared the messages, so the one expected
        // message comes from this switch, and the rejection puts the tab back to 0. The 12 panels
        // entered are not stored either.
        tabs->setCurrentIndex(1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, kWrongGeometry);
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(window.design().MainInput.Span, 18.0);
        EXPECT_EQ(window.design().MainInput.Height, 2.0);
        EXPECT_EQ(window.design().MainInput.PanelCount, 10);
    }
}

// Two end panels as long as the span or longer leave the inner panels
// (L - 2·a0) / (n - 2) no length: refused as a span that is not positive.
TEST_F(Geometry, RejectsEndPanelsThatLeaveNoRoomForTheInnerPanels)
{
    enter(1, "18", "2", "2", "10");
    window.CheckTrussGeometry();
    auto* tabs = control<QTabWidget>(window, "tabMain");
    const struct {
        int type;
        const char* endPanel;
    } rejected[] = {{1, "12"}, {1, "10"}, {2, "10"}, {4, "10"}, {2, "12"}, {4, "1e308"}};
    for (const auto& [type, endPanel] : rejected) {
        SCOPED_TRACE(testing::Message() << "type " << type << ", end panel " << endPanel);
        enter(type, "20", "1.5", endPanel, "10");
        tabs->setCurrentIndex(1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, kEndPanelTooLong);
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(messages.last().title, "Pellidor v 1.0.0 (alpha)");
        EXPECT_EQ(tabs->currentIndex(), 0);
        // All four stored values stay at the baseline, including the end panel of 2.
        const TrussInput& stored = window.design().MainInput;
        EXPECT_EQ(stored.Span, 18.0);
        EXPECT_EQ(stored.Height, 2.0);
        EXPECT_EQ(stored.SupportPanelLength, 2.0);
        EXPECT_EQ(stored.PanelCount, 10);
    }
}

TEST_F(Geometry, PanelCountListFollowsTheType)
{
    struct Step {
        int type;
        const char* shown;
        int count;
        bool endPanelEnabled;
    };
    auto* panels = control<QComboBox>(window, "cmbPanelNum");
    auto* endPanel = control<QLineEdit>(window, "txtLenOporn");
    // The test starts from 12 panels. Types 2 and 4 keep 12 in a 14-item list. Type 3 switches to
    // a 29-item list, shows its first item, 2, and disables the end panel; clicking type 3 a
    // second time changes nothing. Back on type 1 the 14-item list returns and shows 4.
    controls::selectText(panels, "12");
    const Step steps[] = {{2, "12", 14, true}, {4, "12", 14, true}, {3, "2", 29, false},
                          {3, "2", 29, false}, {1, "4", 14, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        window.imgNorvexType_Click(step.type);
        EXPECT_EQ(window.design().MainInput.TrussType, step.type);
        EXPECT_EQ(panels->currentText(), step.shown);
        EXPECT_EQ(panels->count(), step.count);
        EXPECT_EQ(endPanel->isEnabled(), step.endPanelEnabled);
        // The end-panel box is greyed when disabled, and the fifth section option and its name
        // label follow its enabled state.
        EXPECT_EQ(backColor(endPanel), step.endPanelEnabled ? kColorWindowBackground : kColorGrey);
        EXPECT_EQ(control<QRadioButton>(window, "optElementSection", 4)->isEnabled(), step.endPanelEnabled);
        EXPECT_EQ(control<QLabel>(window, "lblProfilName", 4)->isEnabled(), step.endPanelEnabled);
        // The main picture is numbered 100 plus the type, and only the chosen one of the nine type
        // pictures gets border style 1.
        EXPECT_EQ(control<Image>(window, "imgMain")->pictureNumber(), 100 + step.type);
        for (int type = 1; type <= 9; ++type)
            EXPECT_EQ(control<Image>(window, "imgNorvexType", type)->borderStyle(), type == step.type ? 1 : 0);
    }
    // The end-panel text of 2 survives every type change, even while the box is disabled.
    EXPECT_EQ(endPanel->text(), "2");
}

TEST_F(Geometry, ChangesOfTheTrussClearTheDeflectionResult)
{
    const auto box = [&](const char* name) { return control<QLineEdit>(window, name); };
    // Each entry is one change to the truss, its chord choice or its steel; the steel change goes
    // through the command handler.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"span", [&] { controls::setText(box("txtLengthF"), "21"); }},
        {"height", [&] { controls::setText(box("txtHight"), "2"); }},
        {"end panel", [&] { controls::setText(box("txtLenOporn"), "3"); }},
        {"panel count", [&] { controls::selectText(control<QComboBox>(window, "cmbPanelNum"), "8"); }},
        {"type", [&] { window.imgNorvexType_Click(2); }},
        {"chord", [&] { controls::setChecked(control<QRadioButton>(window, "optNP"), true); }},
        {"steel", [&] { window.cmdSteelGet_Click(); }},
    };
    auto* result = box("txtProgib");
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The result is refilled before each change, so the clear left by the previous change
        // cannot satisfy the check.
        result->setText("0,01234");
        change();
        EXPECT_EQ(result->text(), "");
    }
}

TEST_F(Geometry, SteelWindowClosedWithoutApplyingStillClearsTheResult)
{
    auto* result = control<QLineEdit>(window, "txtProgib");
    result->setText("0,01234");
    // The real button opens frmSteel through the scripted runner, which closes it without
    // applying. The result is cleared anyway, and Ry keeps 240.
    control<QPushButton>(window, "cmdSteelGet")->click(); // the script rejects the window
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmSteel"});
    EXPECT_EQ(result->text(), "");
    EXPECT_EQ(control<QLineEdit>(window, "txtRy")->text(), "240");
}

TEST_F(Geometry, DeflectionBoxShowsAndHidesItsControls)
{
    auto* limits = control<QComboBox>(window, "cmbLenlim");
    const auto chordOption = [&](const char* name) { return control<QRadioButton>(window, name); };
    // Both states are checked in turn, and the limit list shows "1 / 120" in both.
    for (bool on : {true, false}) {
        controls::setChecked(control<QCheckBox>(window, "chkProgib"), on);
        EXPECT_EQ(control<QLineEdit>(window, "txtProgib")->isHidden(), !on);
        EXPECT_EQ(control<QLabel>(window, "lblProgib")->isHidden(), !on);
        EXPECT_EQ(limits->isEnabled(), on);
        EXPECT_EQ(backColor(limits), on ? kColorWindowBackground : kColorGrey);
        EXPECT_EQ(chordOption("optBP")->isEnabled(), on);
        EXPECT_EQ(chordOption("optNP")->isEnabled(), on);
        EXPECT_EQ(limits->currentText(), "1 / 120");
    }
}

TEST_F(Geometry, BracingOptionsGoStraightIntoTheTrussInput)
{
    // MainInput receives the index of the checked option: option 4 gives 4 and option 1 gives 1.
    controls::setChecked(control<QRadioButton>(window, "optUpPoyas", 4), true);
    controls::setChecked(control<QRadioButton>(window, "optDownPoyas", 1), true);
    EXPECT_EQ(window.design().MainInput.UpPoyasBracing, 4);
    EXPECT_EQ(window.design().MainInput.DownPoyasBracing, 1);
}

TEST_F(Geometry, OptimalHeightHintChangesWhenTheSpanBoxLosesTheFocus)
{
    // The three values match span divided by panel count: 20 / 10 = 2 before the focus leaves, 15
    // / 10 = 1.5 after, and 15 / 12 = 1.25 as soon as 12 panels are selected. Typing alone does
    // not update the hint, but a panel-count change does.
    auto* hint = control<StatusPanel>(window, "StatusBarMain_Panel", 6);
    controls::setText(control<QLineEdit>(window, "txtLengthF"), "15");
    EXPECT_EQ(hint->text(), QStringLiteral("Hopt = 2,00000"));
    window.txtLengthF_LostFocus();
    EXPECT_EQ(hint->text(), QStringLiteral("Hopt = 1,50000"));
    controls::selectText(control<QComboBox>(window, "cmbPanelNum"), "12");
    EXPECT_EQ(hint->text(), QStringLiteral("Hopt = 1,25000"));
}

TEST_F(Geometry, OptimalHeightHintGroupsTheDigitsOfAnySpan)
{
    auto* span = control<QLineEdit>(window, "txtLengthF");
    auto* panel = control<StatusPanel>(window, "StatusBarMain_Panel", 6);
    // 12000 / 10 = 1200 is shown with a no-break space between digit groups and five decimals.
    // 1e300 / 10 = 1e299 has 300 digits, so its text starts with the group 100 and must stay a
    // finite number, not inf.
    controls::setText(span, "12000");
    window.txtLengthF_LostFocus();
    EXPECT_EQ(panel->text(), QStringLiteral("Hopt = 1\u00A0200,00000"));
    controls::setText(span, "1e300");
    window.txtLengthF_LostFocus();
    const QString hint = panel->text();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Hopt = 100\u00A0000\u00A0"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral(",00000"))) << hint.toStdString();
    EXPECT_FALSE(hint.contains(QStringLiteral("inf")));
}

TEST_F(Geometry, ListFillersAppendTheirItems)
{
    using testsupport::items;
    auto* panels = control<QComboBox>(window, "cmbPanelNum");
    panels->clear();
    // Fillers append to what is already there, so the second call's items follow the first 14 and
    // its first two land at positions 14 and 15.
    window.WritePanelNumEven(4);
    EXPECT_EQ(panels->count(), 14);
    window.WritePanelNumEven(30); // from 30 on the list starts at 2
    EXPECT_EQ(items(panels).mid(14, 2), QStringList({"2", "4"}));
    panels->clear();
    window.WritePanelNumAll(2);
    // 29 items ending at 30 cover every count from 2 to 30.
    EXPECT_EQ(panels->count(), 29);
    EXPECT_EQ(items(panels).last(), "30");

    auto* limitList = control<QComboBox>(window, "cmbLenlim");
    limitList->clear();
    // The limit list is refilled with 49 entries from 1 / 120 to 1 / 2500, and the gap list with
    // 27 values ending at 30.
    window.WriteLenLim();
    const QStringList limits = items(limitList);
    EXPECT_EQ(limits.size(), 49);
    EXPECT_EQ(limits.mid(0, 3), QStringList({"1 / 120", "1 / 150", "1 / 200"}));
    EXPECT_EQ(limits.last(), "1 / 2500");

    auto* gaps = control<QComboBox>(window, "cmbGdist");
    gaps->clear();
    window.WriteGdist();
    EXPECT_EQ(gaps->count(), 27);
    EXPECT_EQ(items(gaps).last(), "30");
}
