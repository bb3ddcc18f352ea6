// The main window right after start-up: every default of the load routine.
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

class Startup : public testing::Test {
protected:
    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain window{testCatalogueFolder()};
};

} // namespace

TEST_F(Startup, ShowsNoMessage)
{
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(Startup, TextsOfTheControls)
{
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {window.txtLengthF, "20"},     {window.txtHight, "1.5"},        {window.txtLenOporn, "2"},
        {window.txtRy, "240"},         {window.txtNadegnost, "1"},      {window.txtUsloviyaRabot, "0,9"},
        {window.txtModulYung, "210000"}, {window.txtDensitSteel, "7.850"}, {window.txtLimitFlex, "150"},
        {window.txtForceVal, "0"},     {window.txtProgib, ""},
    };
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(box->text(), QString::fromUtf8(text)) << box->objectName().toStdString();
    EXPECT_EQ(window.lblStillName->text(), QStringLiteral("Сталь С245 - лист от 2 до 20 мм"));
    EXPECT_EQ(window.cmbPanelNum->currentText(), "10");
    EXPECT_EQ(window.cmbPanelNum->count(), 14);
    EXPECT_EQ(window.cmbLenlim->currentText(), "1 / 120");
    EXPECT_EQ(window.cmbKatalog->currentText(), QStringLiteral("Каталог ГОСТ-овского проката "));
    EXPECT_EQ(window.cmbGdist->currentText(), "4");
    EXPECT_FALSE(window.cmbGdist->isEnabled());
    EXPECT_EQ(window.StatusPanels[5]->text(), QStringLiteral("Hopt = 2,00000"));
}

TEST_F(Startup, TrussInputHasTypeAndBracingButNoGeometry)
{
    EXPECT_EQ(window.design().MainInput.TrussType, 1);
    EXPECT_EQ(window.design().MainInput.UpPoyasBracing, 2);
    EXPECT_EQ(window.design().MainInput.DownPoyasBracing, 2);
    EXPECT_EQ(window.design().MainInput.Span, 0.0);
    EXPECT_EQ(window.design().MainInput.Height, 0.0);
    EXPECT_EQ(window.design().MainInput.SupportPanelLength, 0.0);
    EXPECT_EQ(window.design().MainInput.PanelCount, 0);
    EXPECT_TRUE(window.optUpPoyas[1]->isChecked());
    EXPECT_TRUE(window.optDownPoyas[1]->isChecked());
}

TEST_F(Startup, TypeOneIsMarkedAndShown)
{
    EXPECT_EQ(window.imgNorvexType[0]->borderStyle(), 1);
    EXPECT_EQ(borderStyle(window.framNorvexType[0]), 0);
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(window.imgNorvexType[i]->borderStyle(), 0) << i;
        EXPECT_EQ(borderStyle(window.framNorvexType[i]), 1) << i;
        EXPECT_EQ(window.framNorvexType[i]->isHidden(), i >= 4) << i;
    }
    EXPECT_EQ(window.imgMain->pictureNumber(), 101);
}

TEST_F(Startup, DeflectionCheckIsOff)
{
    EXPECT_FALSE(window.chkProgib->isChecked());
    EXPECT_TRUE(window.txtProgib->isHidden());
    EXPECT_TRUE(window.lblProgib->isHidden());
    EXPECT_FALSE(window.cmbLenlim->isEnabled());
    EXPECT_EQ(backColor(window.cmbLenlim), kColorGrey);
    EXPECT_TRUE(window.optBP->isChecked());
    EXPECT_FALSE(window.optBP->isEnabled());
    EXPECT_FALSE(window.optNP->isEnabled());
}

TEST_F(Startup, EveryGroupHasTheFirstSizeOfFamilyOne)
{
    ASSERT_FALSE(window.ProfileFamilies.empty());
    const ProfileRecord& first = window.ProfileFamilies[0].Profiles.at(0);
    for (int g = 0; g < kGroupCount; ++g) {
        const MemberSection& section = window.design().Sections[static_cast<SectionGroup>(g)];
        EXPECT_EQ(section.FamilyIndex, 1) << g;
        EXPECT_EQ(section.SizeIndex, 1) << g;
        EXPECT_FALSE(section.Paired) << g;
        EXPECT_EQ(section.SectKind, SingleAngle) << g;
        EXPECT_EQ(section.Profile.Name, first.Name) << g;
        EXPECT_EQ(window.lblProfilName[g]->text(), QString::fromStdString(first.Name)) << g;
        EXPECT_EQ(window.imgProfileSec[g]->pictureNumber(), SingleAngle) << g;
    }
    // The gap list's start-up choice reaches the current group only.
    EXPECT_EQ(window.design().Sections.UpperChord.Gap, 4.0);
    EXPECT_EQ(window.design().Sections.LowerChord.Gap, 0.0);
    EXPECT_TRUE(window.optElementSection[0]->isChecked());
    EXPECT_EQ(window.linUpPoyas->colorValue(), kColorRed);
    EXPECT_EQ(window.imgProfileSecSelect[0]->borderStyle(), 1);
    EXPECT_EQ(borderStyle(window.framProfsec[0]), 0);
    EXPECT_EQ(window.cmbTypeProfile->count(), 2);
    EXPECT_EQ(window.cmbTypeProfile->itemText(0), QString::fromStdString(window.ProfileFamilies[0].Name));
}

TEST_F(Startup, LoadBlockChoosesNodeForcesWithoutOwnWeight)
{
    EXPECT_EQ(window.imgPForce->borderStyle(), 1);
    EXPECT_EQ(borderStyle(window.framPforce), 0);
    EXPECT_EQ(window.imgPForce->pictureNumber(), 102);
    EXPECT_EQ(window.imgDistForce->pictureNumber(), 103);
    EXPECT_EQ(window.imgLoadPreview->pictureNumber(), 309);
    EXPECT_TRUE(window.tglUpPoyas->isChecked());
    EXPECT_FALSE(window.tglDwnPoyas->isChecked());
    EXPECT_FALSE(window.chkOwnWeight->isChecked());
    EXPECT_FALSE(window.chkDinloadEnable->isChecked());
    EXPECT_FALSE(window.chkAllPanels->isChecked());
    EXPECT_FALSE(window.chkAllPanels->isEnabled());
    EXPECT_FALSE(window.design().OwnWeight.Added);
    EXPECT_EQ(window.design().OwnWeight.Load, 0.0);
}

TEST_F(Startup, TheDesignHoldsWhatTheControlsShow)
{
    const Design& design = window.design();
    const SteelInput& steel = design.Steel;
    EXPECT_EQ(steel.SteelName, "Сталь С245 - лист от 2 до 20 мм");
    const std::pair<const std::string*, QLineEdit*> texts[] = {
        {&steel.Ry, window.txtRy},
        {&steel.Gn, window.txtNadegnost},
        {&steel.Yc, window.txtUsloviyaRabot},
        {&steel.YoungModulus, window.txtModulYung},
        {&steel.Density, window.txtDensitSteel},
        {&steel.LimitSlenderness, window.txtLimitFlex},
    };
    for (const auto& [text, box] : texts)
        EXPECT_EQ(QString::fromStdString(*text), box->text()) << box->objectName().toStdString();
    const SteelValues values = readSteelValues(steel);
    EXPECT_EQ(values.Ry, 240.0);
    EXPECT_EQ(values.Yc, 0.9);
    EXPECT_EQ(values.Density, 7.85);
    EXPECT_FALSE(design.Switches.DynamicLoads);
    EXPECT_FALSE(design.Switches.OwnWeight);
    EXPECT_FALSE(design.Switches.DeflectionCheck);
    EXPECT_TRUE(design.Switches.DeflectionOnUpperChord);
    EXPECT_EQ(design.Switches.DeflectionLimit, "1 / 120");
    EXPECT_EQ(design.LoadInputKind, LoadKind::NodeForce);
    EXPECT_EQ(design.ActiveChord, Chord::Upper);
    EXPECT_EQ(design.MainInput.Pup, std::vector<double>(11, 0.0));
    EXPECT_EQ(design.MainInput.Qdwn, std::vector<double>(10, 0.0));
}

// The geometry, the group and the switch the controls show are the design's,
// and the design is the fresh one.
TEST_F(Startup, TheDesignIsTheFreshDesignAsTheControlsShowIt)
{
    const Design fresh = Design::defaults();
    const Design& design = window.design();
    const std::pair<const std::string*, QString> geometry[] = {
        {&design.Geometry.Span, window.txtLengthF->text()},
        {&design.Geometry.Height, window.txtHight->text()},
        {&design.Geometry.SupportPanelLength, window.txtLenOporn->text()},
        {&design.Geometry.PanelCount, window.cmbPanelNum->currentText()},
    };
    for (const auto& [text, shown] : geometry)
        EXPECT_EQ(QString::fromStdString(*text), shown);
    EXPECT_EQ(design.Geometry.Span, fresh.Geometry.Span);
    EXPECT_EQ(design.Geometry.Height, fresh.Geometry.Height);
    EXPECT_EQ(design.Geometry.SupportPanelLength, fresh.Geometry.SupportPanelLength);
    EXPECT_EQ(design.Geometry.PanelCount, fresh.Geometry.PanelCount);
    EXPECT_EQ(design.Steel.SteelName, fresh.Steel.SteelName);
    EXPECT_EQ(design.Steel.Ry, fresh.Steel.Ry);
    EXPECT_EQ(design.Steel.Gn, fresh.Steel.Gn);
    EXPECT_EQ(design.Steel.Yc, fresh.Steel.Yc);
    EXPECT_EQ(design.Steel.YoungModulus, fresh.Steel.YoungModulus);
    EXPECT_EQ(design.Steel.Density, fresh.Steel.Density);
    EXPECT_EQ(design.Steel.LimitSlenderness, fresh.Steel.LimitSlenderness);
    EXPECT_EQ(design.MainInput.TrussType, fresh.MainInput.TrussType);
    EXPECT_EQ(design.CurrentGroup, fresh.CurrentGroup);
    EXPECT_TRUE(window.optElementSection[design.CurrentGroup - 1]->isChecked());
    EXPECT_EQ(design.AllPanels, window.chkAllPanels->isChecked());
    EXPECT_FALSE(design.AllPanels);
    EXPECT_FALSE(design.OwnWeight.Added);
}

TEST_F(Startup, FirstTabShownAndMarqueeArmed)
{
    EXPECT_EQ(window.tabMain->currentIndex(), 0);
    EXPECT_EQ(window.BaseCaption, "Pellidor v 1.0.0");
    EXPECT_TRUE(window.tmrRuningString->isActive());
    EXPECT_EQ(window.tmrRuningString->interval(), 200);
    EXPECT_EQ(window.windowTitle(), "Pellidor v 1.0.0   ");
}
