// Truss geometry input: the geometry check, the type pictures with the
// panel-count list, the deflection options and the list fillers.
#include "mainwindow.h"
#include "testfolders.h"
#include "controls.h"
#include "messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "listitems.h"

using namespace pellidor;

namespace {

const QString kProportionWarning =
    QStringLiteral("Соотношение высоты фермы и длинны панели вызывают сомнения \r"
                   "в оптимальности выбора соотношений длинна фермы - высота фермы - !\r"
                   " кол-во панелей. Угол наклона раскосов > 65 град .");
const QString kHigherThanLong = QStringLiteral("Высота фермы превышает ее длинну !\r"
                                               "Возможно данный случай продиктован конструктивно,\r"
                                               " но не лучше ли использовать простую балку ? .");
const QString kWrongGeometry = QStringLiteral("Неверно заданы геометрические параметры фермы.\r"
                                              "Проверте значение длинны/высоты фермы !");

class Geometry : public testing::Test {
protected:
    void enter(int type, const char* span, const char* height, const char* endPanel, const char* panels)
    {
        window.imgNorvexType_Click(type);
        controls::setText(window.txtLengthF, QString::fromUtf8(span));
        controls::setText(window.txtHight, QString::fromUtf8(height));
        controls::setText(window.txtLenOporn, QString::fromUtf8(endPanel));
        controls::selectText(window.cmbPanelNum, QString::fromUtf8(panels));
        messages.clear();
    }

    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain window{testCatalogueFolder()};
};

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
    const GeometryCase cases[] = {
        {"plain type 1", 1, "20", "1.5", "2", "10", 2.0, nullptr},
        {"end panel empty", 1, "20", "1.5", "", "10", 2.0, nullptr},
        {"end panel 0", 1, "20", "1.5", "0", "10", 2.0, nullptr},
        {"end panel negative", 1, "20", "1.5", "-3", "10", 2.0, nullptr},
        {"type 3 ignores the end panel", 3, "12", "1.5", "5", "10", 1.2, nullptr},
        {"steep diagonals", 1, "12", "3", "2", "10", 2.0, &kProportionWarning},
        {"steep end panel", 1, "20", "1.5", "0,5", "10", 0.5, &kProportionWarning},
        {"higher than long", 1, "2", "3", "1", "4", 1.0, &kHigherThanLong},
        {"decimal comma", 1, "20,5", "1.5", "2", "10", 2.0, nullptr},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.type, c.span, c.height, c.endPanel, c.panels);
        window.CheckTrussGeometry();
        EXPECT_EQ(window.design().MainInput.Span, StrToDouble(c.span));
        EXPECT_EQ(window.design().MainInput.Height, StrToDouble(c.height));
        EXPECT_EQ(window.design().MainInput.PanelCount, QString(c.panels).toInt());
        EXPECT_DOUBLE_EQ(window.design().MainInput.SupportPanelLength, c.storedEndPanel);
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
    enter(1, "18", "2", "2", "10");
    window.CheckTrussGeometry();
    const char* rejected[][2] = {{"0", "1.5"}, {"20", "abc"}, {"", "1.5"}, {"-5", "1"}};
    for (const auto& [span, height] : rejected) {
        SCOPED_TRACE(span);
        enter(1, span, height, "2", "12");
        window.tabMain->setCurrentIndex(1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, kWrongGeometry);
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_EQ(window.tabMain->currentIndex(), 0);
        EXPECT_EQ(window.design().MainInput.Span, 18.0);
        EXPECT_EQ(window.design().MainInput.Height, 2.0);
        EXPECT_EQ(window.design().MainInput.PanelCount, 10);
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
    controls::selectText(window.cmbPanelNum, "12");
    const Step steps[] = {{2, "12", 14, true}, {4, "12", 14, true}, {3, "2", 29, false},
                          {3, "2", 29, false}, {1, "4", 14, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.type);
        window.imgNorvexType_Click(step.type);
        EXPECT_EQ(window.design().MainInput.TrussType, step.type);
        EXPECT_EQ(window.cmbPanelNum->currentText(), step.shown);
        EXPECT_EQ(window.cmbPanelNum->count(), step.count);
        EXPECT_EQ(window.txtLenOporn->isEnabled(), step.endPanelEnabled);
        EXPECT_EQ(backColor(window.txtLenOporn), step.endPanelEnabled ? kColorWindowBackground : kColorGrey);
        EXPECT_EQ(window.optElementSection[3]->isEnabled(), step.endPanelEnabled);
        EXPECT_EQ(window.lblProfilName[3]->isEnabled(), step.endPanelEnabled);
        EXPECT_EQ(window.imgMain->pictureNumber(), 100 + step.type);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(window.imgNorvexType[i]->borderStyle(), i + 1 == step.type ? 1 : 0);
    }
    EXPECT_EQ(window.txtLenOporn->text(), "2");
}

TEST_F(Geometry, ChangesOfTheTrussClearTheDeflectionResult)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"span", [&] { controls::setText(window.txtLengthF, "21"); }},
        {"height", [&] { controls::setText(window.txtHight, "2"); }},
        {"end panel", [&] { controls::setText(window.txtLenOporn, "3"); }},
        {"panel count", [&] { controls::selectText(window.cmbPanelNum, "8"); }},
        {"type", [&] { window.imgNorvexType_Click(2); }},
        {"chord", [&] { controls::setChecked(window.optNP, true); }},
        {"steel", [&] { window.cmdSteelGet_Click(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        window.txtProgib->setText("0,01234");
        change();
        EXPECT_EQ(window.txtProgib->text(), "");
    }
}

TEST_F(Geometry, SteelWindowClosedWithoutApplyingStillClearsTheResult)
{
    window.txtProgib->setText("0,01234");
    window.cmdSteelGet->click(); // the script rejects the window
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmSteel"});
    EXPECT_EQ(window.txtProgib->text(), "");
    EXPECT_EQ(window.txtRy->text(), "240");
}

TEST_F(Geometry, DeflectionBoxShowsAndHidesItsControls)
{
    for (bool on : {true, false}) {
        controls::setChecked(window.chkProgib, on);
        EXPECT_EQ(window.txtProgib->isHidden(), !on);
        EXPECT_EQ(window.lblProgib->isHidden(), !on);
        EXPECT_EQ(window.cmbLenlim->isEnabled(), on);
        EXPECT_EQ(backColor(window.cmbLenlim), on ? kColorWindowBackground : kColorGrey);
        EXPECT_EQ(window.optBP->isEnabled(), on);
        EXPECT_EQ(window.optNP->isEnabled(), on);
        EXPECT_EQ(window.cmbLenlim->currentText(), "1 / 120");
    }
}

TEST_F(Geometry, BracingOptionsGoStraightIntoTheTrussInput)
{
    controls::setChecked(window.optUpPoyas[3], true);
    controls::setChecked(window.optDownPoyas[0], true);
    EXPECT_EQ(window.design().MainInput.UpPoyasBracing, 4);
    EXPECT_EQ(window.design().MainInput.DownPoyasBracing, 1);
}

TEST_F(Geometry, OptimalHeightHintChangesWhenTheSpanBoxLosesTheFocus)
{
    controls::setText(window.txtLengthF, "15");
    EXPECT_EQ(window.StatusPanels[5]->text(), QStringLiteral("Hopt = 2,00000"));
    window.txtLengthF_LostFocus();
    EXPECT_EQ(window.StatusPanels[5]->text(), QStringLiteral("Hopt = 1,50000"));
    controls::selectText(window.cmbPanelNum, "12");
    EXPECT_EQ(window.StatusPanels[5]->text(), QStringLiteral("Hopt = 1,25000"));
}

TEST_F(Geometry, OptimalHeightHintGroupsTheDigitsOfAnySpan)
{
    controls::setText(window.txtLengthF, "12000");
    window.txtLengthF_LostFocus();
    EXPECT_EQ(window.StatusPanels[5]->text(), QStringLiteral("Hopt = 1\u00A0200,00000"));
    controls::setText(window.txtLengthF, "1e300");
    window.txtLengthF_LostFocus();
    const QString hint = window.StatusPanels[5]->text();
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Hopt = 100\u00A0000\u00A0"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral(",00000"))) << hint.toStdString();
    EXPECT_FALSE(hint.contains(QStringLiteral("inf")));
}

TEST_F(Geometry, ListFillersAppendTheirItems)
{
    using testsupport::items;
    window.cmbPanelNum->clear();
    window.WritePanelNumEven(4);
    EXPECT_EQ(window.cmbPanelNum->count(), 14);
    window.WritePanelNumEven(30); // from 30 on the list starts at 2
    EXPECT_EQ(items(window.cmbPanelNum).mid(14, 2), QStringList({"2", "4"}));
    window.cmbPanelNum->clear();
    window.WritePanelNumAll(2);
    EXPECT_EQ(window.cmbPanelNum->count(), 29);
    EXPECT_EQ(items(window.cmbPanelNum).last(), "30");

    window.cmbLenlim->clear();
    window.WriteLenLim();
    const QStringList limits = items(window.cmbLenlim);
    EXPECT_EQ(limits.size(), 49);
    EXPECT_EQ(limits.mid(0, 3), QStringList({"1 / 120", "1 / 150", "1 / 200"}));
    EXPECT_EQ(limits.last(), "1 / 2500");

    window.cmbGdist->clear();
    window.WriteGdist();
    EXPECT_EQ(window.cmbGdist->count(), 27);
    EXPECT_EQ(items(window.cmbGdist).last(), "30");
}
