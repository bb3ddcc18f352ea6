// The find-and-replace window over the report editor: Find Next from the
// remembered position, Replace and Replace All through the undo recorder,
// Cancel and closing during a Replace All run, and the two histories in the
// editor's settings store.
#include "editor.h"
#include "editorfixtures.h"
#include "controls.h"
#include "frmfind.h"
#include "messages.h"
#include "namedcontrol.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace pellidor;
using namespace pellidor::testsupport;

namespace {

const QString kNotFound = "Text not found.";

class FindWindow : public testing::Test {
protected:
    // frmFind::state() outlives any one window. Without this reset, a search start left by an
    // earlier test would carry into the next one.
    FindWindow()
    {
        setEditorCommandLine(QString());
        frmFind::state() = {};
    }
    ~FindWindow() override
    {
        // The editor is unloaded in the destructor body, before the members are destroyed, so it
        // closes while the temporary settings paths are still in force.
        unloadReportEditor();
        frmFind::state() = {};
    }

    // The editor holding the text as an unchanged document, the caret at 0;
    // `rtf` is its text box.
    frmOtchetMain& editorWith(const QString& text)
    {
        frmOtchetMain& editor = loadReportEditor();
        // rtf is looked up again on every call, because tests that unload the editor inside a loop
        // load a new one for each case.
        rtf = control<RichTextBox>(editor, "RTF");
        rtf->setText(text);
        editor.Form_Paint();
        // The caret goes to 0 after painting, so every test starts its searches from the top.
        rtf->setSelStart(0);
        return editor;
    }

    // Opens the window through the editor's Edit command and lets `act` work
    // it; a test fails when the command opens no find window.
    void openFind(frmOtchetMain& editor, const std::function<void(frmFind&)>& act)
    {
        bool opened = false;
        // The scripted runner stands in for the modal loop. The script receives the open window,
        // fills the control members, hands the window to act and returns 0.
        runner.script = [this, &act, &opened](QDialog& dialog) {
            auto& window = dynamic_cast<frmFind&>(dialog);
            opened = true;
            findControls(window);
            act(window);
            return 0;
        };
        // Edit command 13 opens the find window.
        editor.mnuEdit_Click(13);
        // The script holds act and opened by reference, so it is cleared before they go out of
        // scope; otherwise it could run for a later modal window.
        runner.script = nullptr;
        EXPECT_TRUE(opened) << "the find window did not open";
    }

    // One Replace All in a window opened for it.
    void replaceAll(frmOtchetMain& editor, const QString& find, const QString& replacement)
    {
        openFind(editor, [&](frmFind&) {
            typeFind(find);
            cboReplace->setEditText(replacement);
            cmdReplaceAll->click();
        });
    }

    // The window's controls by their names, for the members below.
    void findControls(const frmFind& window)
    {
        Label1 = control<QLabel>(window, "Label1");
        Label2 = control<QLabel>(window, "Label2");
        cboFind = control<QComboBox>(window, "cboFind");
        cboReplace = control<QComboBox>(window, "cboReplace");
        for (int index = 0; index < 2; ++index)
            cmdSelection[static_cast<std::size_t>(index)] = control<QPushButton>(window, "cmdSelection", index);
        ChCase = control<QCheckBox>(window, "ChCase");
        ChWord = control<QCheckBox>(window, "ChWord");
        cmdFindNext = control<QPushButton>(window, "cmdFindNext");
        cmdReplace = control<QPushButton>(window, "cmdReplace");
        cmdReplaceAll = control<QPushButton>(window, "cmdReplaceAll");
        cmdCancel = control<QPushButton>(window, "cmdCancel");
    }

    void typeFind(const QString& text)
    {
        // Text set through controls::setText counts as typing and resets the search start. Tests
        // that want a text picked from the history use cboFind->setEditText instead.
        controls::setText(cboFind->lineEdit(), text);
    }

    static QString stored(const char* section, int index)
    {
        // History entries are stored under the keys Text 0, Text 1 and so on. The default
        // <missing> distinguishes an absent key from one that holds an empty string.
        return editorsettings::GetSetting(section, QStringLiteral("Text %1").arg(index), "<missing>");
    }

    static void store(const char* section, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            editorsettings::SaveSetting(section, QStringLiteral("Text %1").arg(i), texts[i]);
    }

    static QStringList entries(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Nothing of a Replace All run is left on the editor.
    static void expectEditorUsable(const frmOtchetMain& editor)
    {
        // Each check must hold once a run ends, whether it finished, was cancelled or lost its
        // window. During the run, LoadingFile is set and the editor's drawing is switched off.
        EXPECT_FALSE(LoadingFile);
        EXPECT_TRUE(editor.updatesEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(frmFind::state().ReplaceRunning);
        EXPECT_FALSE(frmFind::state().CancelRequested);
    }

    TemporarySettings settings;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    RichTextBox* rtf = nullptr;
    // The open window's controls.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboFind = nullptr;
    QComboBox* cboReplace = nullptr;
    std::array<QPushButton*, 2> cmdSelection{}; // 0 beside the find box, 1 beside the replacement box
    QCheckBox* ChCase = nullptr;
    QCheckBox* ChWord = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace

// ---- The window ------------------------------------------------------------------------

TEST_F(FindWindow, OpensOverTheEditorWithEmptyBoxesAndEnabledButtons)
{
    frmOtchetMain& editor = editorWith("text");
    // The back colour is set on the box before the window opens; the expected find-box colour
    // holds the same three bytes in reverse order.
    rtf->setBackColor(0xC0FFFF);
    openFind(editor, [&](frmFind& window) {
        EXPECT_EQ(window.windowTitle(), "Find and Replace");
        EXPECT_EQ(window.parentWidget(), &editor);
        EXPECT_EQ(Label1->text(), "Find...");
        EXPECT_EQ(Label2->text(), "Replace...");
        EXPECT_EQ(ChCase->text(), "Match Case");
        EXPECT_EQ(ChWord->text(), "Whole word");
        EXPECT_FALSE(ChCase->isChecked() || ChWord->isChecked());
        for (QPushButton* selection : cmdSelection) {
            EXPECT_EQ(selection->text(), ".");
            EXPECT_EQ(selection->toolTip(), "Get selected text");
        }
        const std::vector<std::pair<QPushButton*, QString>> buttons{
            {cmdFindNext, "Find Next"},
            {cmdReplace, "Replace"},
            {cmdReplaceAll, "Replace All"},
            {cmdCancel, "Cancel"}};
        for (const auto& [button, caption] : buttons) {
            EXPECT_EQ(button->text(), caption);
            EXPECT_TRUE(button->isEnabled());
            // No button is default or auto-default, which is why Enter presses none of them in
            // EnterAndEscapeBelongToNoButton.
            EXPECT_FALSE(button->isDefault() || button->autoDefault());
        }
        EXPECT_EQ(cboFind->currentText(), "");
        EXPECT_EQ(cboReplace->currentText(), "");
        // Focus starts on Find Next and moves through the other three buttons in order. The two
        // get-selection buttons chain from the replacement box's button to the find box's button.
        EXPECT_EQ(window.focusWidget(), cmdFindNext);
        EXPECT_EQ(cboFind->lineEdit()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        EXPECT_EQ(cmdFindNext->nextInFocusChain(), cmdReplace);
        EXPECT_EQ(cmdReplace->nextInFocusChain(), cmdReplaceAll);
        EXPECT_EQ(cmdReplaceAll->nextInFocusChain(), cmdCancel);
        EXPECT_EQ(cmdSelection[1]->nextInFocusChain(), cmdSelection[0]);
    });
    // The runner records each modal window by name, and only one opened.
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmFind"});
}

TEST_F(FindWindow, ItsCommandStaysHiddenButCodeReachesIt)
{
    frmOtchetMain& editor = editorWith("text");
    const QAction* findCommand = control<QAction>(editor, "mnuEdit", 13);
    // Both the menu entry and the toolbar button are hidden and disabled, yet calling their
    // handlers directly from code opens the window each time.
    EXPECT_FALSE(findCommand->isVisible() || findCommand->isEnabled());
    const QAction* findButton = control<QAction>(editor, "TB_Button", 16);
    EXPECT_FALSE(findButton->isVisible() || findButton->isEnabled());
    editor.TB_ButtonClick(16);
    editor.mnuEdit_Click(13);
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{"frmFind", "frmFind"}));
}

TEST_F(FindWindow, EnterAndEscapeBelongToNoButton)
{
    frmOtchetMain& editor = editorWith("abc");
    openFind(editor, [&](frmFind& window) {
        typeFind("abc");
        // The keys go to the window itself. Afterwards, the absence of messages, the unchanged
        // search start and the empty selection show that neither Find Next nor Replace ran.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &press);
        }
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frmFind::state().SearchStart, 0);
    EXPECT_EQ(rtf->SelLength(), 0);
}

// ---- Find Next ---------------------------------------------------------------------------

TEST_F(FindWindow, FindNextSelectsTheHitAndMovesOnAfterIt)
{
    frmOtchetMain& editor = editorWith("0123456789abc abc");
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        cmdFindNext->click();
        // The hit starts at 10 and the search start moves to its end, 10 + 3 = 13, while focus
        // returns to the text box. The next Find Next, from 13, lands on the second abc at 14.
        EXPECT_EQ(rtf->SelStart(), 10);
        EXPECT_EQ(rtf->SelLength(), 3);
        EXPECT_EQ(frmFind::state().SearchStart, 13);
        EXPECT_EQ(editor.focusWidget(), rtf);
        cmdFindNext->click();
        EXPECT_EQ(rtf->SelStart(), 14);
    });
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FindWindow, AMissStartsTheNextSearchAtTheTop)
{
    frmOtchetMain& editor = editorWith("abc");
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        cmdFindNext->click();
        EXPECT_TRUE(cmdReplace->isEnabled());
        // Nothing is left after position 3, so the miss shows the message, resets the search start
        // to 0 and disables Replace until the next hit.
        cmdFindNext->click();
        EXPECT_EQ(messages.texts(), QStringList{kNotFound});
        EXPECT_EQ(messages.last().title, "Norvex_calculation");
        EXPECT_EQ(messages.last().icon, MsgIcon::None);
        EXPECT_EQ(messages.last().buttons, MsgButtons::Ok);
        EXPECT_EQ(frmFind::state().SearchStart, 0);
        EXPECT_FALSE(cmdReplace->isEnabled());
        cmdFindNext->click();
        EXPECT_EQ(rtf->SelStart(), 0);
        EXPECT_EQ(rtf->SelLength(), 3);
        EXPECT_TRUE(cmdReplace->isEnabled());
    });
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FindWindow, SearchOptionsFromTheCheckBoxes)
{
    struct Case {
        bool matchCase, wholeWord;
        QString result;
    };
    // Without Whole word, the cat inside category is replaced too. With Match Case, the
    // capitalised Cat is left alone.
    const std::vector<Case> cases{
        {false, false, "x x xegory x"},
        {false, true, "x x category x"},
        {true, false, "x Cat xegory x"},
        {true, true, "x Cat category x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        frmOtchetMain& editor = editorWith("cat Cat category cat");
        // The shared state is reset for each case, so a search start left by the previous run
        // cannot move this one.
        frmFind::state() = {};
        openFind(editor, [&](frmFind&) {
            controls::setChecked(ChCase, c.matchCase);
            controls::setChecked(ChWord, c.wholeWord);
            typeFind("cat");
            cboReplace->setEditText("x");
            cmdReplaceAll->click();
        });
        EXPECT_EQ(rtf->Text(), c.result);
        // Unloading here lets the next case load a fresh editor with the original text.
        unloadReportEditor();
    }
}

TEST_F(FindWindow, TypingResetsTheSearchStartButPickingFromTheHistoryDoesNot)
{
    // The history is stored before the editor loads, so the find box offers abc at index 0 and b
    // at index 1.
    store(kFindHistory, {"abc", "b"});
    frmOtchetMain& editor = editorWith("abc abc");
    openFind(editor, [&](frmFind&) {
        QTest::keyClicks(cboFind->lineEdit(), "abc");
        cmdFindNext->click();
        ASSERT_EQ(frmFind::state().SearchStart, 3);
        // Picking an entry is imitated by setting the index and emitting activated by hand, and
        // this leaves the start at 3. The real Backspace that follows counts as typing and resets
        // the start to 0.
        cboFind->setCurrentIndex(1);
        emit cboFind->activated(1);
        EXPECT_EQ(cboFind->currentText(), "b");
        EXPECT_EQ(frmFind::state().SearchStart, 3);
        QTest::keyClick(cboFind->lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(frmFind::state().SearchStart, 0);
    });
}

TEST_F(FindWindow, ABlankFindTextDisablesTheSearchButtons)
{
    struct Case {
        QString text;
        bool enabled;
    };
    // A text made only of spaces, or no text at all, disables the three search buttons. A tab is
    // not treated as blank, and a letter with spaces around it enables the buttons.
    const std::vector<Case> cases{{"   ", false}, {"", false}, {" a ", true}, {"\t", true}};
    frmOtchetMain& editor = editorWith("a\tb");
    openFind(editor, [&](frmFind&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            // Typing x first makes each case a real change away from a non-blank text.
            typeFind("x");
            typeFind(c.text);
            for (QPushButton* button : {cmdFindNext, cmdReplace, cmdReplaceAll})
                EXPECT_EQ(button->isEnabled(), c.enabled);
            EXPECT_TRUE(cmdCancel->isEnabled());
        }
    });
}

TEST_F(FindWindow, GetSelectedTextFillsTheBoxes)
{
    frmOtchetMain& editor = editorWith("one two three");
    frmFind::state().SearchStart = 7;
    openFind(editor, [&](frmFind&) {
        rtf->setSelStart(4);
        rtf->setSelLength(3);
        // The replacement box's button copies the selection (two, at 4 to 7) and leaves the search
        // start alone.
        cmdSelection[1]->click();
        EXPECT_EQ(cboReplace->currentText(), "two");
        EXPECT_EQ(frmFind::state().SearchStart, 7);
        // The blank text typed here disables the search buttons and resets the start. The start is
        // then set back to 7 to show that the find box's button resets it and enables the buttons
        // again.
        typeFind(" ");
        ASSERT_FALSE(cmdFindNext->isEnabled());
        frmFind::state().SearchStart = 7;
        cmdSelection[0]->click();
        EXPECT_EQ(cboFind->currentText(), "two");
        EXPECT_EQ(frmFind::state().SearchStart, 0);
        EXPECT_TRUE(cmdFindNext->isEnabled());
    });
}

// ---- Replace -------------------------------------------------------------------------------

TEST_F(FindWindow, ReplaceLeavesAHitOfOtherCaseSelectedAndReplacesTheNext)
{
    frmOtchetMain& editor = editorWith("ABC abc");
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        cboReplace->setEditText("x");
        // With nothing selected, Replace searches first and selects ABC. That hit ignores case, so
        // it does not equal the find text and is not replaced.
        cmdReplace->click();
        EXPECT_EQ(rtf->Text(), "ABC abc");
        EXPECT_EQ(rtf->SelText(), "ABC");
        EXPECT_TRUE(DocChanged) << "Replace marks the document changed even when it replaced nothing";
        // The selection ABC does not equal abc, so this Replace searches on from 3 and replaces
        // abc at 4. The new start is 4 + 3 = 7, which lies past the end of the shorter text ABC x.
        cmdReplace->click();
        EXPECT_EQ(rtf->Text(), "ABC x");
        EXPECT_EQ(frmFind::state().SearchStart, 7) << "counted before the replacement";
    });
    EXPECT_TRUE(messages.shown.empty());
    // Only the one real replacement was recorded, and Edit command 0 undoes it.
    EXPECT_EQ(editor.Undo->UndoCount(), 1);
    editor.mnuEdit_Click(0);
    EXPECT_EQ(rtf->Text(), "ABC abc");
}

TEST_F(FindWindow, ReplaceTakesASelectionEqualToTheFindTextWithoutASearch)
{
    frmOtchetMain& editor = editorWith("abc abc");
    frmFind::state().SearchStart = 0;
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        rtf->setSelStart(4);
        rtf->setSelLength(3);
        cboReplace->setEditText("yz");
        // The selection equals the find text, so it is replaced in place without a search, and the
        // search start stays at 0.
        cmdReplace->click();
    });
    EXPECT_EQ(rtf->Text(), "abc yz");
    EXPECT_EQ(frmFind::state().SearchStart, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FindWindow, ReplaceRightAfterOpeningInsertsAtTheCaret)
{
    frmOtchetMain& editor = editorWith("abc");
    rtf->setSelStart(1);
    openFind(editor, [&](frmFind&) {
        cboReplace->setEditText("--");
        // With the find box still empty, Replace puts the replacement at the caret, 1. Find Next
        // and Replace All instead treat an empty find text as a miss.
        cmdReplace->click();
    });
    EXPECT_EQ(rtf->Text(), "a--bc");
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Replace All ----------------------------------------------------------------------------

TEST_F(FindWindow, ReplaceAllReplacesEveryHitAsOneStepEach)
{
    struct Case {
        QString text, find, replacement, result;
        int count;
        QStringList shown;
    };
    // Replacing a with aa in aaa gives six letters, not an endless loop, because each search
    // resumes after the inserted text. The zero case shows the not-found message before the count,
    // and the noun is singular only for a count of one.
    const std::vector<Case> cases{
        {"abab", "ab", "x", "xx", 2, {"2 items replaced"}},
        {"aaa", "a", "aa", "aaaaaa", 3, {"3 items replaced"}},
        {"banana", "a", "", "bnn", 3, {"3 items replaced"}},
        {"one\r\ntwo", "two", "2", "one\r\n2", 1, {"1 item replaced"}},
        {"abab", "c", "x", "abab", 0, {kNotFound, "0 items replaced"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.find.toStdString());
        frmOtchetMain& editor = editorWith(c.text);
        // Messages pile up across the cases' editors, so they are cleared after each load.
        messages.clear();
        QSignalSpy stateChanges(editor.Undo, &clsUndo::StateChanged);
        replaceAll(editor, c.find, c.replacement);
        EXPECT_EQ(rtf->Text(), c.result);
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(editor.Undo->UndoCount(), c.count);
        // Each replacement is its own undo step, yet the recorder announces a state change once
        // per run, and not at all when nothing was replaced.
        EXPECT_EQ(stateChanges.count(), c.count > 0 ? 1 : 0);
        EXPECT_EQ(DocChanged, c.count > 0);
        EXPECT_EQ(control<QAction>(editor, "mnuEdit", 0)->isEnabled(), c.count > 0);
        // After a run, the caret is at 0 with nothing selected and the search start is back at 0.
        EXPECT_EQ(rtf->SelStart(), 0);
        EXPECT_EQ(rtf->SelLength(), 0);
        EXPECT_EQ(frmFind::state().SearchStart, 0);
        expectEditorUsable(editor);
        unloadReportEditor();
    }
}

TEST_F(FindWindow, EachUndoAfterReplaceAllBringsBackOneHit)
{
    frmOtchetMain& editor = editorWith("banana");
    replaceAll(editor, "a", "");
    ASSERT_EQ(rtf->Text(), "bnn");
    // Undo restores one replacement at a time, last first, from bnn back to banana.
    for (const char* expected : {"bnna", "bnana", "banana"}) {
        editor.mnuEdit_Click(0);
        EXPECT_EQ(rtf->Text(), expected);
    }
    EXPECT_FALSE(editor.Undo->canUndo());
}

TEST_F(FindWindow, ReplaceAllStartsAtTheSearchStart)
{
    frmOtchetMain& editor = editorWith("0123456789abc abc");
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        cmdFindNext->click();
        // Find Next has already moved the start past the first abc, so Replace All sees only the
        // second one.
        ASSERT_EQ(frmFind::state().SearchStart, 13);
        cboReplace->setEditText("x");
        cmdReplaceAll->click();
    });
    EXPECT_EQ(rtf->Text(), "0123456789abc x");
    EXPECT_EQ(messages.texts(), QStringList{"1 item replaced"});
}

TEST_F(FindWindow, TheChangeHandlersStayQuietDuringTheRun)
{
    frmOtchetMain& editor = editorWith("a a a");
    editor.setPanelText(2, "before");
    std::vector<bool> loading;
    std::vector<bool> drawing;
    // The handler records what the editor's Change listeners would see at each change of the text.
    QObject::connect(rtf, &RichTextBox::Change, [&] {
        loading.push_back(LoadingFile);
        drawing.push_back(editor.updatesEnabled());
    });
    replaceAll(editor, "a", "b");
    EXPECT_EQ(rtf->Text(), "b b b");
    ASSERT_FALSE(loading.empty());
    // Every change during the run came with LoadingFile set and drawing switched off.
    EXPECT_TRUE(std::all_of(loading.begin(), loading.end(), [](bool on) { return on; }));
    EXPECT_TRUE(std::none_of(drawing.begin(), drawing.end(), [](bool on) { return on; }));
    expectEditorUsable(editor);
}

// ---- The mends: empty text, a start past the end, stopping the run ---------------------------

TEST_F(FindWindow, AnEmptyFindTextIsAMiss)
{
    frmOtchetMain& editor = editorWith("abc");
    openFind(editor, [&](frmFind&) {
        // An empty find box is a miss for Find Next, and Replace All shows that miss before its
        // zero count.
        cmdFindNext->click();
        EXPECT_EQ(messages.texts(), QStringList{kNotFound});
        messages.clear();
        cboReplace->setEditText("x");
        cmdReplaceAll->click();
        EXPECT_EQ(messages.texts(), (QStringList{kNotFound, "0 items replaced"}));
    });
    EXPECT_EQ(rtf->Text(), "abc");
    expectEditorUsable(editor);
}

TEST_F(FindWindow, AStartPastTheEndIsAMiss)
{
    frmOtchetMain& editor = editorWith("abc abc");
    frmFind::state().SearchStart = 50; // left by a longer text
    openFind(editor, [&](frmFind&) {
        cboFind->setEditText("abc"); // picked from the history: the start stays
        // The first search, from 50, misses and resets the start, so the second search finds the
        // first abc.
        cmdFindNext->click();
        EXPECT_EQ(messages.texts(), QStringList{kNotFound});
        cmdFindNext->click();
        EXPECT_EQ(rtf->SelStart(), 0);
    });
}

TEST_F(FindWindow, TheSearchStartOutlivesTheWindow)
{
    frmOtchetMain& editor = editorWith("abc abc");
    openFind(editor, [&](frmFind&) {
        typeFind("abc");
        cmdFindNext->click();
    });
    // The reopened window shows an empty find box, but the shared state has kept the start at 3,
    // so the next hit is the second abc at 4.
    openFind(editor, [&](frmFind&) {
        EXPECT_EQ(cboFind->currentText(), "");
        cboFind->setEditText("abc");
        cmdFindNext->click();
        EXPECT_EQ(rtf->SelStart(), 4);
    });
}

TEST_F(FindWindow, CancelStopsTheRunAndTheWindowStaysOpen)
{
    frmOtchetMain& editor = editorWith("a a a a");
    openFind(editor, [&](frmFind& window) {
        // Pressed while the first replacement is made: the run sees it before the next search.
        const auto connection = QObject::connect(rtf, &RichTextBox::Change, &window, [&] {
            // The zero timer fires only when the run processes events, so the cancel arrives
            // within the run. Because the connection is single-shot, the second run is left
            // untouched.
            QTimer::singleShot(0, cmdCancel, [&] { cmdCancel->click(); });
        }, Qt::SingleShotConnection);
        typeFind("a");
        cboReplace->setEditText("b");
        cmdReplaceAll->click();
        EXPECT_EQ(rtf->Text(), "b a a a");
        EXPECT_EQ(messages.texts(), QStringList{"1 item replaced"});
        expectEditorUsable(editor);
        EXPECT_EQ(stored(kFindHistory, 0), "<missing>") << "the window is still open";
        // No cancel is pending this time, so the run replaces the rest. Pressing Cancel with no
        // run going then closes the window, and that is when the histories are written.
        cmdReplaceAll->click();
        EXPECT_EQ(rtf->Text(), "b b b b");
        cmdCancel->click();
        EXPECT_EQ(stored(kFindHistory, 0), "a") << "now it closed";
    });
    EXPECT_TRUE(control<QAction>(editor, "mnuEdit", 0)->isEnabled());
    EXPECT_TRUE(DocChanged);
}

TEST_F(FindWindow, ClosingTheWindowEndsTheRun)
{
    frmOtchetMain& editor = editorWith("a a a a");
    openFind(editor, [&](frmFind& window) {
        // Closing during the run ends it after the first replacement. The histories are still
        // written at the close, and the count message appears over the editor.
        QObject::connect(rtf, &RichTextBox::Change, &window, [&] {
            QTimer::singleShot(0, &window, [&] { window.close(); });
        }, Qt::SingleShotConnection);
        typeFind("a");
        cboReplace->setEditText("b");
        cmdReplaceAll->click();
        EXPECT_EQ(stored(kFindHistory, 0), "a");
        EXPECT_EQ(stored(kReplaceHistory, 0), "b");
    });
    EXPECT_EQ(rtf->Text(), "b a a a");
    EXPECT_EQ(messages.texts(), QStringList{"1 item replaced"});
    EXPECT_EQ(messages.last().parent, "frmOtchetMain");
    expectEditorUsable(editor);
    EXPECT_TRUE(control<QAction>(editor, "mnuEdit", 0)->isEnabled());
    // The one replacement can still be undone.
    editor.mnuEdit_Click(0);
    EXPECT_EQ(rtf->Text(), "a a a a");
}

TEST_F(FindWindow, LosingTheWindowEndsTheRun)
{
    frmOtchetMain& editor = editorWith("a a a a");
    // The window is built by hand rather than through openFind so the test can delete it. The zero
    // timer deletes it mid-run, and the run has to stop after one replacement and leave the editor
    // at rest.
    auto* window = new frmFind(editor);
    findControls(*window);
    QObject::connect(rtf, &RichTextBox::Change, window, [&] {
        QTimer::singleShot(0, [&] { delete window; });
    }, Qt::SingleShotConnection);
    controls::setText(cboFind->lineEdit(), "a");
    cboReplace->setEditText("b");
    cmdReplaceAll->click();
    EXPECT_EQ(rtf->Text(), "b a a a");
    EXPECT_EQ(messages.texts(), QStringList{"1 item replaced"});
    expectEditorUsable(editor);
}

// ---- Histories -----------------------------------------------------------------------------------

TEST_F(FindWindow, HistoriesAreAppendedWithoutCaseDuplicatesAndSavedAtClose)
{
    // Abc is already in the store. Typing abc and finding adds no entry because the comparison
    // ignores case, while xyz is new and is added.
    store(kFindHistory, {"Abc"});
    frmOtchetMain& editor = editorWith("abc xyz");
    openFind(editor, [&](frmFind&) {
        EXPECT_EQ(entries(cboFind), QStringList{"Abc"});
        EXPECT_EQ(cboFind->currentText(), "") << "no entry preselected";
        typeFind("abc");
        cmdFindNext->click();
        typeFind("xyz");
        cboReplace->setEditText("");
        cmdReplace->click();
        EXPECT_EQ(entries(cboFind), (QStringList{"Abc", "xyz"}));
        EXPECT_EQ(entries(cboReplace), QStringList{""}) << "the empty replacement too";
    });
    EXPECT_EQ(stored(kFindHistory, 0), "Abc");
    EXPECT_EQ(stored(kFindHistory, 1), "xyz");
    EXPECT_EQ(stored(kFindHistory, 2), "<missing>");
    EXPECT_EQ(stored(kReplaceHistory, 0), "<missing>") << "an empty entry writes no key";
    // One store: the histories sit beside the editor's own settings.
    EXPECT_EQ(QDir(settings.folder().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Wendrox Software"});
}

TEST_F(FindWindow, TenStoredEntriesAreNotChangedByNewTexts)
{
    QStringList ten;
    // A full store of kHistoryKeys entries, t0 onward.
    for (int i = 0; i < kHistoryKeys; ++i)
        ten << QStringLiteral("t%1").arg(i);
    store(kFindHistory, ten);
    frmOtchetMain& editor = editorWith("new");
    openFind(editor, [&](frmFind&) {
        typeFind("new");
        cmdFindNext->click();
        // The new text joins the box for this session only.
        EXPECT_EQ(entries(cboFind), ten + QStringList{"new"});
    });
    // On reopening, the box shows only the stored entries, and no key past them was written.
    openFind(editor, [&](frmFind&) { EXPECT_EQ(entries(cboFind), ten); });
    EXPECT_EQ(stored(kFindHistory, 10), "<missing>");
}

TEST_F(FindWindow, KeysOfEntriesNotSavedKeepTheirValues)
{
    store(kReplaceHistory, {"first", "", "", "fourth"});
    frmOtchetMain& editor = editorWith("abc");
    openFind(editor, [&](frmFind&) {
        // Blank stored entries are left out of the box, so fourth is offered second.
        EXPECT_EQ(entries(cboReplace), (QStringList{"first", "fourth"}));
        typeFind("abc");
        cboReplace->setEditText("   ");
        cmdReplace->click();
        EXPECT_EQ(rtf->Text(), "   ");
    });
    // At close, the shown entries are written from Text 0 on: first and fourth. The blank
    // replacement used in this test was not written, key 2 keeps the empty value it was stored
    // with, and key 3 keeps its old value, fourth.
    EXPECT_EQ(stored(kReplaceHistory, 0), "first");
    EXPECT_EQ(stored(kReplaceHistory, 1), "fourth");
    EXPECT_EQ(stored(kReplaceHistory, 2), "") << "a blank entry writes no key";
    EXPECT_EQ(stored(kReplaceHistory, 3), "fourth");
}
