// The main window right after start-up: every default of the load routine.
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pellidor;
using pellidor::testsupport::control;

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
    const std::pair<const char*, const char*> boxes[] = {
        {"txtLengthF", "20"},       {"txtHight", "1.5"},         {"txtLenOporn", "2"},
        {"txtRy", "240"},           {"txtNadegnost", "1"},       {"txtUsloviyaRabot", "0,9"},
        {"txtModulYung", "210000"}, {"txtDensitSteel", "7.850"}, {"txtLimitFlex", "150"},
        {"txtForceVal", "0"},       {"txtProgib", ""},
    };
    for (const auto& [name, text] : boxes)
        EXPECT_EQ(control<QLineEdit>(window, name)->text(), QString::fromUtf8(text)) << name;
    const auto list = [&](const char* name) { return control<QComboBox>(window, name); };
    EXPECT_EQ(control<QLabel>(window, "lblStillName")->text(), QStringLiteral("Сталь С245 - лист от 2 до 20 мм"));
    EXPECT_EQ(list("cmbPanelNum")->currentText(), "10");
    EXPECT_EQ(list("cmbPanelNum")->count(), 14);
    EXPECT_EQ(list("cmbLenlim")->currentText(), "1 / 120");
    EXPECT_EQ(list("cmbKatalog")->currentText(), QStringLiteral("Каталог ГОСТ-овского проката "));
    EXPECT_EQ(list("cmbGdist")->currentText(), "4");
    EXPECT_FALSE(list("cmbGdist")->isEnabled());
    EXPECT_EQ(control<StatusPanel>(window, "StatusBarMain_Panel", 6)->text(),
              QStringLiteral("Hopt = 2,00000"));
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
    EXPECT_TRUE(control<QRadioButton>(window, "optUpPoyas", 2)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(window, "optDownPoyas", 2)->isChecked());
}

TEST_F(Startup, TypeOneIsMarkedAndShown)
{
    const auto picture = [&](int type) { return control<Image>(window, "imgNorvexType", type); };
    const auto frame = [&](int type) { return control<QFrame>(window, "framNorvexType", type); };
    EXPECT_EQ(picture(1)->borderStyle(), 1);
    EXPECT_EQ(borderStyle(frame(1)), 0);
    for (int type = 2; type <= 9; ++type) {
        EXPECT_EQ(picture(type)->borderStyle(), 0) << type;
        EXPECT_EQ(borderStyle(frame(type)), 1) << type;
        EXPECT_EQ(frame(type)->isHidden(), type >= 5) << type;
    }
    EXPECT_EQ(control<Image>(window, "imgMain")->pictureNumber(), 101);
}

TEST_F(Startup, DeflectionCheckIsOff)
{
    auto* limits = control<QComboBox>(window, "cmbLenlim");
    auto* upperChord = control<QRadioButton>(window, "optBP");
    EXPECT_FALSE(control<QCheckBox>(window, "chkProgib")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(window, "txtProgib")->isHidden());
    EXPECT_TRUE(control<QLabel>(window, "lblProgib")->isHidden());
    EXPECT_FALSE(limits->isEnabled());
    EXPECT_EQ(backColor(limits), kColorGrey);
    EXPECT_TRUE(upperChord->isChecked());
    EXPECT_FALSE(upperChord->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(window, "optNP")->isEnabled());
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
        EXPECT_EQ(control<QLabel>(window, "lblProfilName", g + 1)->text(), QString::fromStdString(first.Name))
            << g;
        EXPECT_EQ(control<Image>(window, "imgProfileSec", g + 1)->pictureNumber(), SingleAngle) << g;
    }
    // The gap list's start-up choice reaches the current group only.
    EXPECT_EQ(window.design().Sections.UpperChord.Gap, 4.0);
    EXPECT_EQ(window.design().Sections.LowerChord.Gap, 0.0);
    EXPECT_TRUE(control<QRadioButton>(window, "optElementSection", 1)->isChecked());
    EXPECT_EQ(control<Line>(window, "linUpPoyas")->colorValue(), kColorRed);
    EXPECT_EQ(control<Image>(window, "imgProfileSecSelect", 1)->borderStyle(), 1);
    EXPECT_EQ(borderStyle(control<QFrame>(window, "framProfsec", 1)), 0);
    auto* families = control<QComboBox>(window, "cmbTypeProfile");
    EXPECT_EQ(families->count(), 2);
    EXPECT_EQ(families->itemText(0), QString::fromStdString(window.ProfileFamilies[0].Name));
}

TEST_F(Startup, LoadBlockChoosesNodeForcesWithoutOwnWeight)
{
    const auto picture = [&](const char* name) { return control<Image>(window, name); };
    const auto checkBox = [&](const char* name) { return control<QCheckBox>(window, name); };
    EXPECT_EQ(picture("imgPForce")->borderStyle(), 1);
    EXPECT_EQ(borderStyle(control<QFrame>(window, "framPforce")), 0);
    EXPECT_EQ(picture("imgPForce")->pictureNumber(), 102);
    EXPECT_EQ(picture("imgDistForce")->pictureNumber(), 103);
    EXPECT_EQ(picture("imgLoadPreview")->pictureNumber(), 309);
    EXPECT_TRUE(control<QPushButton>(window, "tglUpPoyas")->isChecked());
    EXPECT_FALSE(control<QPushButton>(window, "tglDwnPoyas")->isChecked());
    EXPECT_FALSE(checkBox("chkOwnWeight")->isChecked());
    EXPECT_FALSE(checkBox("chkDinloadEnable")->isChecked());
    EXPECT_FALSE(checkBox("chkAllPanels")->isChecked());
    EXPECT_FALSE(checkBox("chkAllPanels")->isEnabled());
    EXPECT_FALSE(window.design().OwnWeight.Added);
    EXPECT_EQ(window.design().OwnWeight.Load, 0.0);
}

TEST_F(Startup, TheDesignHoldsWhatTheControlsShow)
{
    const Design& design = window.design();
    const SteelInput& steel = design.Steel;
    EXPECT_EQ(steel.SteelName, "Сталь С245 - лист от 2 до 20 мм");
    const std::pair<const std::string*, const char*> texts[] = {
        {&steel.Ry, "txtRy"},
        {&steel.Gn, "txtNadegnost"},
        {&steel.Yc, "txtUsloviyaRabot"},
        {&steel.YoungModulus, "txtModulYung"},
        {&steel.Density, "txtDensitSteel"},
        {&steel.LimitSlenderness, "txtLimitFlex"},
    };
    for (const auto& [text, box] : texts)
        EXPECT_EQ(QString::fromStdString(*text), control<QLineEdit>(window, box)->text()) << box;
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
    const auto boxText = [&](const char* name) { return control<QLineEdit>(window, name)->text(); };
    const std::pair<const std::string*, QString> geometry[] = {
        {&design.Geometry.Span, boxText("txtLengthF")},
        {&design.Geometry.Height, boxText("txtHight")},
        {&design.Geometry.SupportPanelLength, boxText("txtLenOporn")},
        {&design.Geometry.PanelCount, control<QComboBox>(window, "cmbPanelNum")->currentText()},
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
    EXPECT_TRUE(control<QRadioButton>(window, "optElementSection", design.CurrentGroup)->isChecked());
    EXPECT_EQ(design.AllPanels, control<QCheckBox>(window, "chkAllPanels")->isChecked());
    EXPECT_FALSE(design.AllPanels);
    EXPECT_FALSE(design.OwnWeight.Added);
}

TEST_F(Startup, FirstTabShownAndMarqueeArmed)
{
    auto* marquee = control<QTimer>(window, "tmrRuningString");
    EXPECT_EQ(control<QTabWidget>(window, "tabMain")->currentIndex(), 0);
    EXPECT_EQ(window.BaseCaption, "Pellidor v 1.0.0");
    EXPECT_TRUE(marquee->isActive());
    EXPECT_EQ(marquee->interval(), 200);
    EXPECT_EQ(window.windowTitle(), "Pellidor v 1.0.0   ");
}
