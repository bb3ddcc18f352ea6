// The main window's shell: the tab-change rule, the caption marquee, the
// status bar, the menu shortcuts, the about box and the help command.
#include "about.h"
#include "controls.h"
#include "files.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

class Shell : public testing::Test {
protected:
    RecordingMessages messages;
    ScriptedModalRunner runner;
    frmMain window{testCatalogueFolder()};
};

} // namespace

// ---- Tab-change rule ----------------------------------------------------------

TEST_F(Shell, OnlyForwardMovesCheckTheGeometryOrRedrawThePreview)
{
    struct Move {
        int from, to;
        bool checks, redraws;
    };
    const Move moves[] = {{0, 1, true, false}, {0, 2, true, true}, {1, 2, false, true},
                          {2, 0, false, false}, {2, 1, false, false}, {1, 0, false, false}};
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << move.from << " -> " << move.to);
        window.tabMain->setCurrentIndex(move.from);
        window.design().MainInput.Span = 0.0;
        window.cmbKnotNum->clear(); // the preview redraw fills the node list again
        controls::setText(window.txtLengthF, "24");
        window.tabMain->setCurrentIndex(move.to);
        EXPECT_EQ(window.design().MainInput.Span, move.checks ? 24.0 : 0.0);
        EXPECT_EQ(window.cmbKnotNum->count() > 0, move.redraws);
        EXPECT_EQ(window.tabMain->currentIndex(), move.to);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Shell, EditsOnTheFirstTabWaitForTheNextForwardMove)
{
    window.tabMain->setCurrentIndex(1);
    EXPECT_EQ(window.design().MainInput.Span, 20.0);
    window.tabMain->setCurrentIndex(0);
    controls::setText(window.txtLengthF, "30");
    EXPECT_EQ(window.design().MainInput.Span, 20.0); // a command run now computes with 20
    window.tabMain->setCurrentIndex(2);
    EXPECT_EQ(window.design().MainInput.Span, 30.0);
}

TEST_F(Shell, AnErrorInTheRuleIsReportedAndTheTabChangeStands)
{
    // The panel count can no longer be read.
    window.cmbPanelNum->clear();
    window.design().Geometry.PanelCount.clear();
    window.tabMain->setCurrentIndex(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "tabMain_Click");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(messages.last().text.startsWith(" Err # 13 Discription : "));
    EXPECT_EQ(window.tabMain->currentIndex(), 1);
}

// ---- Caption marquee ------------------------------------------------------------

TEST(Marquee, WindowMovesByOneAndWrapsRound)
{
    QString text;
    for (int i = 0; i < 70; ++i)
        text += QChar(u'a' + i % 26);
    struct Case {
        int position;
        QString window;
        int positionAfter;
    };
    const Case cases[] = {
        {1, text.left(60), 1},
        {2, text.mid(1, 60), 2},
        {11, text.mid(10, 60), 11},                       // the last window that fits
        {12, text.mid(11) + text.left(1), 12},            // wraps round
        {70, text.mid(69) + text.left(59), 70},           // starts at the last character
        {71, text.left(60), 1},                           // past the end: back to the start
    };
    for (const Case& c : cases) {
        int position = c.position;
        EXPECT_EQ(frmMain::marqueeWindow(text, position), c.window) << c.position;
        EXPECT_EQ(position, c.positionAfter) << c.position;
    }
}

TEST_F(Shell, CaptionShowsSixtyCharactersBetweenTheStars)
{
    window.userNameSource = [] { return QStringLiteral("ivanov"); };
    window.computerNameSource = [] { return QStringLiteral("kb-12"); };
    QString joined;
    for (int tick = 1; tick <= 400; ++tick) {
        window.tmrRuningString_Timer();
        const QString caption = window.windowTitle();
        ASSERT_TRUE(caption.startsWith("Pellidor v 1.0.0 *** ")) << tick;
        ASSERT_TRUE(caption.endsWith(" *** ")) << tick;
        const QString shown = caption.mid(21, caption.size() - 21 - 5);
        ASSERT_EQ(shown.size(), 60) << tick;
        joined += shown.left(1);
    }
    EXPECT_TRUE(joined.contains(QStringLiteral("Имя текущего пользователя - ivanov / CPU name - kb-12")));
}

TEST_F(Shell, FirstTickShowsTheStartOfTheTextAndLaterTicksMoveLeft)
{
    window.userNameSource = [] { return QStringLiteral("u"); };
    window.computerNameSource = [] { return QStringLiteral("c"); };
    window.tmrRuningString_Timer();
    const QString first = window.windowTitle();
    window.tmrRuningString_Timer();
    const QString second = window.windowTitle();
    EXPECT_TRUE(first.startsWith("Pellidor v 1.0.0 ***   ")); // the text starts with two blanks
    EXPECT_EQ(first.mid(22, 59), second.mid(21, 59));
    EXPECT_EQ(window.MarqueePos, 2);
}

TEST_F(Shell, FailingComputerNameGivesNoname)
{
    window.userNameSource = [] { return QStringLiteral("u"); };
    window.computerNameSource = []() -> QString { throw RunError(ErrNo::InvalidCall); };
    QString joined;
    for (int tick = 0; tick < 300; ++tick) {
        window.tmrRuningString_Timer();
        joined += window.windowTitle().mid(21, 1);
    }
    EXPECT_TRUE(joined.contains("CPU name - noname"));
}

// ---- Status bar and shortcuts ------------------------------------------------------

TEST_F(Shell, AHugeSpanNeverWidensTheWindow)
{
    window.show();
    QApplication::processEvents();
    const int width = window.width();
    const int minimum = window.minimumSizeHint().width();
    controls::setText(window.txtLengthF, "1e200");
    window.txtLengthF_LostFocus();
    QApplication::processEvents();
    StatusPanel* hint = window.StatusPanels[5];
    ASSERT_TRUE(hint->text().startsWith("Hopt = "));
    EXPECT_EQ(hint->toolTip(), hint->text()); // the whole text, however it is cut
    EXPECT_LE(window.minimumSizeHint().width(), minimum);
    EXPECT_EQ(window.width(), width);
    EXPECT_LT(hint->minimumSizeHint().width(), hint->fontMetrics().horizontalAdvance("Hopt"));
}

TEST_F(Shell, MenuShortcutsWinOverTheTextBoxes)
{
    window.helpViewer = [](const QString&) {};
    QFile::remove(programFolder() + "/Norvex calculation.chm");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QLineEdit* box : {window.txtLengthF, window.txtForceVal}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        const QString text = box->text();
        runner.shownWindows.clear();
        messages.shown.clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmAbout"});
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        ASSERT_EQ(messages.shown.size(), 1u); // the help file is looked for
        EXPECT_EQ(messages.last().title, "FindHelpFile");
        EXPECT_EQ(box->text(), text);
    }
}

TEST_F(Shell, OtherKeysStayTheTextBoxes)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtLengthF->setFocus();
    QTest::keyClick(window.txtLengthF, Qt::Key_End);
    QTest::keyClick(window.txtLengthF, Qt::Key_Backspace);
    QTest::keyClick(window.txtLengthF, Qt::Key_5);
    EXPECT_EQ(window.txtLengthF->text(), "25");
    EXPECT_TRUE(runner.shownWindows.empty());
}

TEST_F(Shell, ClosingTheWindowWithTheSpanBoxFocusedRunsNoLostFocusCheck)
{
    auto* closing = new frmMain{testCatalogueFolder()};
    closing->show();
    closing->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(closing));
    closing->txtLengthF->setFocus();
    ASSERT_TRUE(closing->txtLengthF->hasFocus());
    controls::setText(closing->txtLengthF, "abc"); // a check now would divide by a count it cannot read
    closing->cmbPanelNum->clear();
    closing->design().Geometry.PanelCount.clear();
    delete closing;
    EXPECT_TRUE(messages.shown.empty());
}

// ---- The design follows the controls -------------------------------------------------

TEST_F(Shell, TheUsersChoicesReachTheDesign)
{
    const Design& design = window.design();
    window.chkProgib->click();
    EXPECT_TRUE(design.Switches.DeflectionCheck);
    window.cmbLenlim->setCurrentIndex(3);
    emit window.cmbLenlim->activated(3);
    EXPECT_EQ(QString::fromStdString(design.Switches.DeflectionLimit), window.cmbLenlim->currentText());
    window.optNP->click();
    EXPECT_FALSE(design.Switches.DeflectionOnUpperChord);
    window.optBP->click();
    EXPECT_TRUE(design.Switches.DeflectionOnUpperChord);
    window.chkDinloadEnable->click();
    EXPECT_TRUE(design.Switches.DynamicLoads);
    window.chkOwnWeight->click();
    EXPECT_TRUE(design.Switches.OwnWeight);
    window.tabMain->setCurrentIndex(2);
    window.imgDistForce->click();
    EXPECT_EQ(design.LoadInputKind, LoadKind::PanelLoad);
    window.tglDwnPoyas->click();
    EXPECT_EQ(design.ActiveChord, Chord::Lower);
    window.tglUpPoyas->click();
    EXPECT_EQ(design.ActiveChord, Chord::Upper);
    window.imgPForce->click();
    EXPECT_EQ(design.LoadInputKind, LoadKind::NodeForce);
    EXPECT_TRUE(messages.shown.empty());
}

// What is typed goes into the design as typed; the truss input takes it only
// at the geometry check.
TEST_F(Shell, TypedGeometryGroupAndAllPanelsReachTheDesign)
{
    const Design& design = window.design();
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {window.txtLengthF, &design.Geometry.Span},
        {window.txtHight, &design.Geometry.Height},
        {window.txtLenOporn, &design.Geometry.SupportPanelLength},
    };
    for (const auto& [box, text] : boxes) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "3,50");
        EXPECT_EQ(*text, "3,50") << box->objectName().toStdString();
    }
    controls::selectText(window.cmbPanelNum, "14");
    EXPECT_EQ(design.Geometry.PanelCount, "14");
    window.optElementSection[2]->click();
    EXPECT_EQ(design.CurrentGroup, 3);
    window.tabMain->setCurrentIndex(2);
    window.imgDistForce->click();
    window.chkAllPanels->click();
    EXPECT_TRUE(design.AllPanels);
    window.imgPForce->click();
    EXPECT_FALSE(design.AllPanels);
}

// ---- Small commands ---------------------------------------------------------------

TEST_F(Shell, MainWindowIsHiddenWhileTheCatalogueManagerIsOpen)
{
    window.show();
    bool hiddenMeanwhile = false;
    runner.script = [&](QDialog&) {
        hiddenMeanwhile = window.isHidden();
        return 0;
    };
    window.mnuProfile->trigger();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmDataManager"});
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_FALSE(window.isHidden());
}

// ---- About box --------------------------------------------------------------------

TEST_F(Shell, AboutBoxShowsTitleVersionAndDescription)
{
    QString caption, title, version;
    runner.script = [&](QDialog& dialog) {
        auto& about = static_cast<frmAbout&>(dialog);
        caption = about.windowTitle();
        title = about.lblTitle->text();
        version = about.lblVersion->text();
        return 1;
    };
    window.About->trigger();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmAbout"});
    EXPECT_EQ(caption, "About Norvex_calculation");
    EXPECT_EQ(title, "Norvex_calculation");
    EXPECT_EQ(version, "Version 1.0.0");
}

TEST_F(Shell, NoSystemInformationProgramGivesOneMessageAndTheBoxStaysOpen)
{
    frmAbout about;
    about.systemInfoPrograms = {{QStringLiteral("pellidor-no-such-program"), {}}};
    about.cmdSysInfo->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(messages.last().icon, MsgIcon::None);
    EXPECT_EQ(messages.last().title, "Norvex_calculation");
    EXPECT_EQ(about.result(), 0);
}

// ---- Help --------------------------------------------------------------------------

TEST_F(Shell, MissingHelpFileNamesTheFullPathOnItsOwnLine)
{
    int opened = 0;
    window.helpViewer = [&](const QString&) { ++opened; };
    const QString path = programFolder() + "/Norvex calculation.chm";
    QFile::remove(path);
    window.UserHelp->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, " Файл справки : \r" + path + "\r не найден !");
    EXPECT_EQ(messages.last().title, "FindHelpFile");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window.HelpFile.isEmpty());
}

TEST_F(Shell, HelpFileInARootFolderHasNoDoubledSeparator)
{
    EXPECT_EQ(window.FindHelpFile("Norvex calculation.chm", "/"), "");
    EXPECT_EQ(messages.last().text, QStringLiteral(" Файл справки : \r/Norvex calculation.chm\r не найден !"));
}

TEST_F(Shell, HelpFileBesideTheProgramOpensInTheViewer)
{
    const QString path = programFolder() + "/Norvex calculation.chm";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList opened;
    window.helpViewer = [&](const QString& p) { opened << p; };
    window.UserHelp->trigger();
    QFile::remove(path);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(window.HelpFile, path);
}
