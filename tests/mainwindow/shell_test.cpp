// The main window's shell: the tab-change rule, the caption marquee, the
// status bar, the menu shortcuts, the about box and the help command.
#include "about.h"
#include "controls.h"
#include "files.h"
#include "mainwindow.h"
#include "testfolders.h"
#include "messages.h"
#include "namedcontrol.h"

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
using pellidor::testsupport::control;

namespace {

// messages and runner are declared before the window, so both exist for the window's whole life.
// The runner records each modal window it is asked to show, and its script, when set, decides the
// dialog result.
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
    // Each move gives the tab it starts from, the tab it goes to, whether the geometry check
    // copies the typed span into the truss input, and whether the preview is redrawn.
    struct Move {
        int from, to;
        bool checks, redraws;
    };
    // Only moves that go forward run the check, and only arriving on tab 2 redraws. Every backward
    // move does neither.
    const Move moves[] = {{0, 1, true, false}, {0, 2, true, true}, {1, 2, false, true},
                          {2, 0, false, false}, {2, 1, false, false}, {1, 0, false, false}};
    auto* tabs = control<QTabWidget>(window, "tabMain");
    auto* nodes = control<QComboBox>(window, "cmbKnotNum");
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << move.from << " -> " << move.to);
        tabs->setCurrentIndex(move.from);
        // The span is zeroed and the node list emptied before each move, so a check shows as 24
        // and a redraw as a refilled node list.
        window.design().MainInput.Span = 0.0;
        nodes->clear(); // the preview redraw fills the node list again
        controls::setText(control<QLineEdit>(window, "txtLengthF"), "24");
        tabs->setCurrentIndex(move.to);
        EXPECT_EQ(window.design().MainInput.Span, move.checks ? 24.0 : 0.0);
        EXPECT_EQ(nodes->count() > 0, move.redraws);
        EXPECT_EQ(tabs->currentIndex(), move.to);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Shell, EditsOnTheFirstTabWaitForTheNextForwardMove)
{
    auto* tabs = control<QTabWidget>(window, "tabMain");
    tabs->setCurrentIndex(1);
    // The first forward move checks the default span of 20.
    EXPECT_EQ(window.design().MainInput.Span, 20.0);
    tabs->setCurrentIndex(0);
    controls::setText(control<QLineEdit>(window, "txtLengthF"), "30");
    EXPECT_EQ(window.design().MainInput.Span, 20.0); // a command run now computes with 20
    // Text edited on tab 0 reaches the truss input only at the next forward move, here the move to
    // tab 2.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(window.design().MainInput.Span, 30.0);
}

TEST_F(Shell, AnErrorInTheRuleIsReportedAndTheTabChangeStands)
{
    // The panel count can no longer be read.
    auto* tabs = control<QTabWidget>(window, "tabMain");
    // Both the panel-count list and its stored text are cleared, so the check cannot read a count.
    // The rule's failure is reported in one critical message and the change to tab 1 is kept.
    control<QComboBox>(window, "cmbPanelNum")->clear();
    window.design().Geometry.PanelCount.clear();
    tabs->setCurrentIndex(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "tabMain_Click");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(messages.last().text.startsWith(" Err # 13 Discription : "));
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// ---- Caption marquee ------------------------------------------------------------

TEST(Marquee, WindowMovesByOneAndWrapsRound)
{
    // The text is 70 letters repeating a to z. The window is 60 characters wide and positions
    // count from 1.
    QString text;
    for (int i = 0; i < 70; ++i)
        text += QChar(u'a' + i % 26);
    struct Case {
        int position;
        QString window;
        int positionAfter;
    };
    // The window at position p starts at character p and wraps round to the start. Position 11
    // ends exactly on character 70, position 12 wraps one character, and 71 lies past the end, so
    // it resets to 1.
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
        // The position is passed by reference. It stays as given unless it lies past the end, when
        // it is reset to 1.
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
        // The caption is a 21-character prefix, the 60-character window and a 5-character " *** "
        // suffix. Taking the window's first character on each of 400 ticks spells out the
        // scrolling text, user and computer names included.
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
    // The second tick's window is the first one moved left by one: characters from 22 of the first
    // caption equal those from 21 of the second.
    EXPECT_EQ(first.mid(22, 59), second.mid(21, 59));
    EXPECT_EQ(window.MarqueePos, 2);
}

TEST_F(Shell, FailingComputerNameGivesNoname)
{
    window.userNameSource = [] { return QStringLiteral("u"); };
    // A computer-name source that throws does not stop the timer. The text shows "noname" in place
    // of the computer name.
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
    // A span of 1e200 makes a very long hint in status panel 6. Its tooltip holds the whole text,
    // and neither the window's width nor its minimum size hint grows.
    controls::setText(control<QLineEdit>(window, "txtLengthF"), "1e200");
    window.txtLengthF_LostFocus();
    QApplication::processEvents();
    auto* hint = control<StatusPanel>(window, "StatusBarMain_Panel", 6);
    ASSERT_TRUE(hint->text().startsWith("Hopt = "));
    EXPECT_EQ(hint->toolTip(), hint->text()); // the whole text, however it is cut
    EXPECT_LE(window.minimumSizeHint().width(), minimum);
    EXPECT_EQ(window.width(), width);
    // The panel's minimum width is below the width of "Hopt", so the panel can cut its text rather
    // than push the window wider.
    EXPECT_LT(hint->minimumSizeHint().width(), hint->fontMetrics().horizontalAdvance("Hopt"));
}

TEST_F(Shell, MenuShortcutsWinOverTheTextBoxes)
{
    // The viewer is stubbed and the help file removed, so Ctrl+H can only show the missing-file
    // message.
    window.helpViewer = [](const QString&) {};
    QFile::remove(programFolder() + "/Norvex calculation.chm");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"txtLengthF", "txtForceVal"}) {
        SCOPED_TRACE(name);
        auto* box = control<QLineEdit>(window, name);
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        const QString text = box->text();
        runner.shownWindows.clear();
        messages.shown.clear();
        // With a line edit focused, Ctrl+A opens the about box and Ctrl+H looks for the help file.
        // The box's text is unchanged, so neither key reached the edit.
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
    auto* span = control<QLineEdit>(window, "txtLengthF");
    span->setFocus();
    // Plain keys still edit the box: End and Backspace turn the default "20" into "2", and 5 makes
    // it "25". No window opens.
    QTest::keyClick(span, Qt::Key_End);
    QTest::keyClick(span, Qt::Key_Backspace);
    QTest::keyClick(span, Qt::Key_5);
    EXPECT_EQ(span->text(), "25");
    EXPECT_TRUE(runner.shownWindows.empty());
}

TEST_F(Shell, ClosingTheWindowWithTheSpanBoxFocusedRunsNoLostFocusCheck)
{
    // The window is allocated on the heap so it can be destroyed while the span box has focus.
    auto* closing = new frmMain{testCatalogueFolder()};
    closing->show();
    closing->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(closing));
    auto* span = control<QLineEdit>(*closing, "txtLengthF");
    span->setFocus();
    ASSERT_TRUE(span->hasFocus());
    // Text that is not a number and an unreadable panel count would make a lost-focus check report
    // an error. No message after the delete shows that none ran.
    controls::setText(span, "abc"); // a check now would divide by a count it cannot read
    control<QComboBox>(*closing, "cmbPanelNum")->clear();
    closing->design().Geometry.PanelCount.clear();
    delete closing;
    EXPECT_TRUE(messages.shown.empty());
}

// ---- The design follows the controls -------------------------------------------------

TEST_F(Shell, TheUsersChoicesReachTheDesign)
{
    const Design& design = window.design();
    const auto click = [&](const char* name) { control<QAbstractButton>(window, name)->click(); };
    click("chkProgib");
    EXPECT_TRUE(design.Switches.DeflectionCheck);
    auto* limits = control<QComboBox>(window, "cmbLenlim");
    limits->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, so the signal a user's choice would give is emitted
    // by hand.
    emit limits->activated(3);
    EXPECT_EQ(QString::fromStdString(design.Switches.DeflectionLimit), limits->currentText());
    click("optNP");
    EXPECT_FALSE(design.Switches.DeflectionOnUpperChord);
    click("optBP");
    EXPECT_TRUE(design.Switches.DeflectionOnUpperChord);
    click("chkDinloadEnable");
    EXPECT_TRUE(design.Switches.DynamicLoads);
    click("chkOwnWeight");
    EXPECT_TRUE(design.Switches.OwnWeight);
    control<QTabWidget>(window, "tabMain")->setCurrentIndex(2);
    click("imgDistForce");
    EXPECT_EQ(design.LoadInputKind, LoadKind::PanelLoad);
    click("tglDwnPoyas");
    EXPECT_EQ(design.ActiveChord, Chord::Lower);
    click("tglUpPoyas");
    EXPECT_EQ(design.ActiveChord, Chord::Upper);
    click("imgPForce");
    EXPECT_EQ(design.LoadInputKind, LoadKind::NodeForce);
    EXPECT_TRUE(messages.shown.empty());
}

// What is typed goes into the design as typed; the truss input takes it only
// at the geometry check.
TEST_F(Shell, TypedGeometryGroupAndAllPanelsReachTheDesign)
{
    const Design& design = window.design();
    const std::pair<const char*, const std::string*> boxes[] = {
        {"txtLengthF", &design.Geometry.Span},
        {"txtHight", &design.Geometry.Height},
        {"txtLenOporn", &design.Geometry.SupportPanelLength},
    };
    // Typing through key clicks stores "3,50" in the design text exactly as typed, decimal comma
    // included.
    for (const auto& [name, text] : boxes) {
        auto* box = control<QLineEdit>(window, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "3,50");
        EXPECT_EQ(*text, "3,50") << name;
    }
    controls::selectText(control<QComboBox>(window, "cmbPanelNum"), "14");
    EXPECT_EQ(design.Geometry.PanelCount, "14");
    // Clicking group option 3 makes it the current group.
    control<QRadioButton>(window, "optElementSection", 3)->click();
    EXPECT_EQ(design.CurrentGroup, 3);
    const auto click = [&](const char* name) { control<QAbstractButton>(window, name)->click(); };
    control<QTabWidget>(window, "tabMain")->setCurrentIndex(2);
    click("imgDistForce");
    // All panels is switched on under panel loads. Going back to node forces clears it.
    click("chkAllPanels");
    EXPECT_TRUE(design.AllPanels);
    click("imgPForce");
    EXPECT_FALSE(design.AllPanels);
}

// ---- Small commands ---------------------------------------------------------------

TEST_F(Shell, MainWindowIsHiddenWhileTheCatalogueManagerIsOpen)
{
    window.show();
    bool hiddenMeanwhile = false;
    // The script runs while the catalogue manager is open, so it sees the main window hidden.
    // Returning from the script closes the manager, and the window shows again.
    runner.script = [&](QDialog&) {
        hiddenMeanwhile = window.isHidden();
        return 0;
    };
    control<QAction>(window, "mnuProfile")->trigger();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmDataManager"});
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_FALSE(window.isHidden());
}

// ---- About box --------------------------------------------------------------------

TEST_F(Shell, AboutBoxShowsTitleVersionAndDescription)
{
    QString caption, title, version;
    // The script reads the about box's caption and labels while it is open, then ends it with
    // result 1.
    runner.script = [&](QDialog& dialog) {
        auto& about = static_cast<frmAbout&>(dialog);
        caption = about.windowTitle();
        title = control<QLabel>(about, "lblTitle")->text();
        version = control<QLabel>(about, "lblVersion")->text();
        return 1;
    };
    control<QAction>(window, "About")->trigger();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmAbout"});
    EXPECT_EQ(caption, "About Norvex_calculation");
    EXPECT_EQ(title, "Norvex_calculation");
    EXPECT_EQ(version, "Version 1.0.0");
}

TEST_F(Shell, NoSystemInformationProgramGivesOneMessageAndTheBoxStaysOpen)
{
    frmAbout about;
    // The only system-information program listed does not exist. The button shows one message with
    // no icon, and the box's result stays 0 because nothing ended it.
    about.systemInfoPrograms = {{QStringLiteral("pellidor-no-such-program"), {}}};
    control<QPushButton>(about, "cmdSysInfo")->click();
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
    // The help file is removed so the lookup fails. The message puts the full path between
    // carriage returns, the viewer is never called, and HelpFile stays empty.
    const QString path = programFolder() + "/Norvex calculation.chm";
    QFile::remove(path);
    control<QAction>(window, "UserHelp")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, " Файл справки : \r" + path + "\r не найден !");
    EXPECT_EQ(messages.last().title, "FindHelpFile");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window.HelpFile.isEmpty());
}

TEST_F(Shell, HelpFileInARootFolderHasNoDoubledSeparator)
{
    // In the root folder "/" the name is joined with a single separator. The missing file gives an
    // empty string.
    EXPECT_EQ(window.FindHelpFile("Norvex calculation.chm", "/"), "");
    EXPECT_EQ(messages.last().text, QStringLiteral(" Файл справки : \r/Norvex calculation.chm\r не найден !"));
}

TEST_F(Shell, HelpFileBesideTheProgramOpensInTheViewer)
{
    const QString path = programFolder() + "/Norvex calculation.chm";
    // An empty file is enough for the lookup. It is removed right after the trigger, so later
    // tests find no help file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList opened;
    window.helpViewer = [&](const QString& p) { opened << p; };
    control<QAction>(window, "UserHelp")->trigger();
    QFile::remove(path);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(window.HelpFile, path);
}
