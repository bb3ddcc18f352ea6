// The message and modal-window services record instead of blocking in tests.
#include "messages.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

using namespace pellidor;

TEST(Messages, RecordsAndAnswersFromTheQueue)
{
    // While this recorder lives, msgBox records each box instead of showing it, and takes its
    // answers from the front of the answers queue.
    RecordingMessages messages;
    messages.answers.push_back(MsgAnswer::No);
    EXPECT_EQ(msgBox("Сохранить?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    // The one queued answer went to the first box, so this box, with the queue empty and no
    // buttons given, answers Ok.
    EXPECT_EQ(msgBox("Готово"), MsgAnswer::Ok);
    ASSERT_EQ(messages.shown.size(), 2u);
    // No title was passed, so the recorded title is the default one.
    EXPECT_EQ(messages.shown[0].title, "Norvex_calculation");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.last().text, "Готово");
}

TEST(ModalRunner, HandsEachWindowToTheScript)
{
    // While this runner lives, run hands the dialog to the script and returns the script's answer,
    // recording the window's object name in shownWindows.
    ScriptedModalRunner runner;
    QDialog dialog;
    dialog.setObjectName("frmKoeffOfUse");
    runner.script = [](QDialog& d) { return d.objectName() == "frmKoeffOfUse" ? 1 : 0; };
    EXPECT_EQ(ModalRunner::instance().run(dialog), 1);
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmKoeffOfUse"});
}

TEST(Messages, RecordsTheWindowThatAsked)
{
    RecordingMessages messages;
    QDialog asking;
    asking.setObjectName("frmSteel");
    msgBox(&asking, "Ошибка");
    msgBox("Без окна");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].parent, "frmSteel");
    // A box asked for without a window records an empty parent name.
    EXPECT_EQ(messages.shown[1].parent, "");
}

// Where a box goes when no window of the program is active: never nowhere
// while the program has a window.
TEST(BoxParent, WithoutAnActiveWindow)
{
    QWidget main;
    main.setObjectName("main");
    QDialog asking(&main);
    asking.setObjectName("asking");
    QDialog modal(&main);
    modal.setObjectName("modal");
    modal.setModal(true);
    QWidget other;
    other.setObjectName("other");
    const auto parentName = [](QWidget* asked) {
        // Clearing the active window each time makes boxParent fall back: nothing shown gives
        // none, a shown top-level window is taken, then the main window even while hidden, a shown
        // modal dialog over it, and a window passed in wins over all of them.
        QApplication::setActiveWindow(nullptr);
        QWidget* parent = Messages::boxParent(asked);
        return parent ? parent->objectName() : QStringLiteral("(none)");
    };

    EXPECT_EQ(parentName(nullptr), "(none)");
    other.show();
    EXPECT_EQ(parentName(nullptr), "other");
    Messages::setMainWindow(&main);
    EXPECT_EQ(parentName(nullptr), "main"); // also while hidden
    modal.show();
    EXPECT_EQ(parentName(nullptr), "modal");
    EXPECT_EQ(parentName(&asking), "asking");
    modal.hide();
    // The main window set here outlives the test, so it is cleared before main is destroyed.
    Messages::setMainWindow(nullptr);
}

TEST(BoxParent, ForgetsAMainWindowThatIsGone)
{
    {
        QWidget main;
        Messages::setMainWindow(&main);
    }
    // The main window was destroyed, so boxParent returns null instead of the stale pointer.
    EXPECT_EQ(Messages::boxParent(nullptr), nullptr);
}

TEST(FailureText, PutsTheReasonOnALineOfItsOwn)
{
    // The reason goes after a CRLF, and an empty reason leaves the sentence alone.
    EXPECT_EQ(failureText("The file a.txt could not be saved.", "No space left on device"),
              "The file a.txt could not be saved.\r\nNo space left on device");
    EXPECT_EQ(failureText("The report could not be printed.", ""), "The report could not be printed.");
}
