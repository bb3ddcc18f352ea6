// The undo recorder on a text box: every recorded kind of step, its undo and
// redo, the keys that record nothing, and the history's bookkeeping.
#include "controlcharacters.h"
#include "editorfixtures.h"
#include "richtextbox.h"
#include "undo.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pellidor;
using namespace pellidor::testsupport;

namespace {

class Recorder : public testing::Test {
protected:
    // The recorder must be attached and reset before it records anything. A recorder that was
    // never reset records no steps.
    Recorder()
    {
        undo.setRichBox(&box);
        undo.Reset();
    }

    // Sets the text and selection, then resets so the setup is not recorded. It also clears the
    // spy, so counts start at zero.
    void start(const QString& text, int selStart, int selLength = 0)
    {
        box.setText(text);
        box.setSelStart(selStart);
        box.setSelLength(selLength);
        undo.Reset();
        changes.clear();
    }

    // Text and caret after Undo, after Redo, and after Undo again.
    void expectReplay(const QString& before, int caretBefore, const QString& after, int caretAfter)
    {
        undo.Undo();
        EXPECT_EQ(box.Text(), before);
        EXPECT_EQ(box.SelStart(), caretBefore);
        undo.Redo();
        EXPECT_EQ(box.Text(), after);
        EXPECT_EQ(box.SelStart(), caretAfter);
        // The second Undo checks that Redo put the step back on the undo stack.
        undo.Undo();
        EXPECT_EQ(box.Text(), before);
    }

    RichTextBox box;
    clsUndo undo;
    // Counts each StateChanged emission of the recorder.
    QSignalSpy changes{&undo, &clsUndo::StateChanged};
};

} // namespace

TEST_F(Recorder, InsertTextIsOneStepAndRaisesTheEventOnlyWhenAsked)
{
    start("", 0);
    // true raises StateChanged at once, and false leaves it for UpdateStateChange, so the count
    // goes 1, 1, 2.
    undo.InsertText("line 1\r\n", true);
    EXPECT_EQ(changes.count(), 1);
    undo.InsertText("line 2\r\n", false);
    EXPECT_EQ(changes.count(), 1);
    undo.UpdateStateChange();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(box.Text(), "line 1\r\nline 2\r\n");
    // Each insertion leaves the caret after it: 8 + 8 = 16.
    EXPECT_EQ(box.SelStart(), 16);
    expectReplay("line 1\r\n", 8, "line 1\r\nline 2\r\n", 16);
}

TEST_F(Recorder, InsertTextOverASelectionPutsTheSelectionBack)
{
    // Selects two, positions 4 to 7.
    start("one two three", 4, 3);
    undo.InsertText("2", true);
    EXPECT_EQ(box.Text(), "one 2 three");
    // Undo puts two back with the caret at its end, 7. Redo leaves the caret after 2, at 5.
    expectReplay("one two three", 7, "one 2 three", 5);
}

TEST_F(Recorder, InsertTextWithLoneBreaksUndoesWhatWentIn)
{
    start("ab", 1);
    // The lone LF and CR each become CR LF, so seven characters go in and the caret ends at 1 + 7
    // = 8.
    undo.InsertText("x\ny\rz", true);
    EXPECT_EQ(box.Text(), "ax\r\ny\r\nzb");
    expectReplay("ab", 1, "ax\r\ny\r\nzb", 8);
}

TEST_F(Recorder, UndoAndRedoMoveStepsBetweenTheStacks)
{
    start("", 0);
    for (const char* line : {"a", "b", "c"})
        undo.InsertText(line, true);
    // Of three steps, two are undone and one redone, which leaves two to undo and one to redo.
    undo.Undo();
    undo.Undo();
    undo.Redo();
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(undo.RedoCount(), 1);
    EXPECT_EQ(box.Text(), "ab");
    // A newly typed step empties the redo stack.
    type(&box, "x");
    EXPECT_EQ(undo.RedoCount(), 0);
    EXPECT_EQ(box.Text(), "abx");
}

TEST_F(Recorder, UndoAndRedoOnAnEmptyStackDoNothing)
{
    start("abc", 1);
    undo.Undo();
    undo.Redo();
    // With no step to move, no StateChanged is raised either.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(box.Text(), "abc");
}

TEST_F(Recorder, TypingOverARichSelectionGetsTheRichTextBack)
{
    start("abc", 0);
    QTextCursor cursor(box.document());
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat rich;
    rich.setFontWeight(QFont::Bold);
    rich.setForeground(QColor(0, 0, 255));
    // Position 1, the b, becomes bold blue before it is typed over.
    cursor.mergeCharFormat(rich);
    box.setSelStart(1);
    box.setSelLength(1);

    type(&box, "x");
    EXPECT_EQ(box.Text(), "axc");
    EXPECT_EQ(undo.UndoCount(), 1);
    // Undo restores abc with the caret after b, at 2. Redo gives axc, also with the caret at 2.
    expectReplay("abc", 2, "axc", 2);
    QTextCursor restored(box.document());
    // A cursor at 2 reads the format of position 1, the restored b, which must still be bold blue.
    restored.setPosition(2);
    EXPECT_EQ(restored.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(restored.charFormat().foreground().color(), QColor(0, 0, 255));
}

TEST_F(Recorder, TypingRecordsTheTextTheKeyReallyTypes)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString typed;
    };
    // Return and keypad Enter carry CR in the event, yet must type and record CR LF. So the
    // recorded SelRedoText is compared with typed, not with the event text.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", "a"},
        {Qt::Key_A, Qt::ShiftModifier, "A", "A"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", "!"},
        {Qt::Key_Comma, Qt::NoModifier, ",", ","},
        {Qt::Key(0x0416), Qt::NoModifier, QString::fromUtf8("ж"), QString::fromUtf8("ж")},
        {Qt::Key_5, Qt::KeypadModifier, "5", "5"},
        {Qt::Key_Space, Qt::NoModifier, " ", " "},
        {Qt::Key_Return, Qt::NoModifier, "\r", "\r\n"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        start("[]", 1);
        key(&box, c.key, c.modifiers, c.text);
        EXPECT_EQ(box.Text(), "[" + c.typed + "]");
        ASSERT_EQ(undo.UndoCount(), 1);
        EXPECT_EQ(undo.undoSteps().back()->SelRedoText, c.typed);
        EXPECT_EQ(changes.count(), 1);
        // After Redo the caret sits after what was typed, for example 1 + 2 = 3 for CR LF.
        expectReplay("[]", 1, "[" + c.typed + "]", 1 + static_cast<int>(c.typed.size()));
    }
}

TEST_F(Recorder, KeysThatTypeNothingRecordNothing)
{
    const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,     Qt::Key_Home,
                            Qt::Key_End,   Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_F5,   Qt::Key_Escape,
                            Qt::Key_Shift, Qt::Key_CapsLock, Qt::Key_Backtab};
    for (const Qt::Key k : keys) {
        SCOPED_TRACE(k);
        start("ab\r\ncd", 1);
        // Each key is pressed once plain (Backtab with Shift) and once with Shift. Neither press
        // may change the text or record a step.
        key(&box, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        key(&box, k, Qt::ShiftModifier);
        EXPECT_EQ(undo.UndoCount(), 0);
        EXPECT_EQ(box.Text(), "ab\r\ncd");
    }
}

TEST_F(Recorder, DeleteBeforeALineBreakTakesBothCharactersInOneStep)
{
    // The caret sits before the CR LF pair. One Delete removes both characters and records one
    // step.
    start("a\r\nb", 1);
    key(&box, Qt::Key_Delete);
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(changes.count(), 1);
    // Undo puts the pair back with the caret after it, at 3.
    expectReplay("a\r\nb", 3, "ab", 1);
}

TEST_F(Recorder, DeleteWithAnyModifierDeletes)
{
    // Shift, Control or Alt with Delete still removes just b, and Undo leaves the caret at 2.
    for (const auto modifiers : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                 Qt::KeyboardModifiers(Qt::AltModifier)}) {
        start("abc", 1);
        key(&box, Qt::Key_Delete, modifiers);
        EXPECT_EQ(box.Text(), "ac");
        expectReplay("abc", 2, "ac", 1);
    }
}

TEST_F(Recorder, DeleteOfASelectionAndAtTheEnd)
{
    start("abcdef", 1, 3);
    // Deleting the selected bcd records a step whose undo leaves the caret at the end of the
    // restored text, 4.
    undo.Delete();
    EXPECT_EQ(box.Text(), "aef");
    expectReplay("abcdef", 4, "aef", 1);
    start("ab", 2);
    // At the end of the text there is nothing to delete.
    undo.Delete();
    EXPECT_EQ(undo.UndoCount(), 0) << "nothing to delete, nothing recorded";
}

TEST_F(Recorder, BackspaceIsADeletionStep)
{
    struct Case {
        const char* text;
        int start, length;
        const char* after;
        int caret;
    };
    // Backspace at 3, after a CR LF pair, removes both characters. With a selection it removes
    // only the selection. In two pairs from 4 it removes the second pair, leaving the caret at 2.
    const Case cases[] = {
        {"abc", 2, 0, "ac", 1}, {"a\r\nb", 3, 0, "ab", 1}, {"abcd", 1, 2, "ad", 1}, {"\r\n\r\n", 4, 0, "\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        start(c.text, c.start, c.length);
        key(&box, Qt::Key_Backspace);
        EXPECT_EQ(box.Text(), c.after);
        EXPECT_EQ(box.SelStart(), c.caret);
        ASSERT_EQ(undo.UndoCount(), 1);
        undo.Undo();
        EXPECT_EQ(box.Text(), c.text);
        undo.Redo();
        EXPECT_EQ(box.Text(), c.after);
    }
    // At position 0 there is nothing before the caret, so nothing changes and nothing is recorded.
    start("abc", 0);
    key(&box, Qt::Key_Backspace);
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(box.Text(), "abc");
}

TEST_F(Recorder, TabIsRecordedAroundTheBoxsOwnInsertion)
{
    start("ab\r\ncd", 4);
    key(&box, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(box.Text(), "ab\r\n\tcd");
    EXPECT_EQ(box.SelStart(), 5);
    // The box inserts the tab itself and the step is recorded around that insertion.
    EXPECT_EQ(changes.count(), 1) << "raised by the key-up";
    expectReplay("ab\r\ncd", 4, "ab\r\n\tcd", 5);

    // With bc selected, the tab goes in at 1, and Redo puts the caret at 2.
    start("abcd", 1, 2);
    key(&box, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(box.Text(), "a\tbcd") << "the tab goes in before the selection, which stays";
    expectReplay("abcd", 1, "a\tbcd", 2);
}

TEST_F(Recorder, CutPutsThePlainSelectionOnTheClipboard)
{
    // Selects b, CR, LF and c, positions 1 to 5.
    start("ab\r\ncd", 1, 4);
    key(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "ad");
    // The clipboard gets plain text, with the pair written as one LF.
    EXPECT_EQ(QApplication::clipboard()->text(), "b\nc");
    EXPECT_EQ(changes.count(), 1);
    // Undo restores the four characters with the caret at their end, 5.
    expectReplay("ab\r\ncd", 5, "ad", 1);
}

TEST_F(Recorder, CutWithNothingSelectedAndPasteWithoutTextDoNothing)
{
    QApplication::clipboard()->setText("kept");
    start("abc", 1);
    // With nothing selected, Cut leaves the clipboard as it was.
    undo.Cut();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    QApplication::clipboard()->clear();
    // An empty clipboard gives Paste nothing to insert, so no step and no event follow.
    undo.Paste();
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(box.Text(), "abc");
}

TEST_F(Recorder, PasteKeysAreOneStepEach)
{
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Control+V, Control+Shift+Insert and Shift+Insert each paste as one step.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, ctrlShift}, {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const auto& [k, modifiers] : keys) {
        SCOPED_TRACE(k);
        QApplication::clipboard()->setText("x\ny");
        start("abcd", 1, 2);
        key(&box, k, modifiers);
        EXPECT_EQ(box.Text(), "ax\r\nyd");
        EXPECT_EQ(undo.UndoCount(), 1);
        // x\ny goes in as x CR LF y, four characters over bc. So after Redo the caret is at 1 + 4
        // = 5, and after Undo it is at 3, the end of bc.
        expectReplay("abcd", 3, "ax\r\nyd", 5);
    }
}

TEST_F(Recorder, CopyRecordsNothing)
{
    start("abc", 0, 2);
    // Copy fills the clipboard with ab but changes no text, so no step and no event follow.
    key(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "ab");
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(Recorder, UndoAndRedoKeys)
{
    start("", 0);
    type(&box, "ab");
    // Control+Z undoes only the last typed b, and Control+R redoes it.
    key(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "a");
    key(&box, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "ab");
}

TEST_F(Recorder, OtherControlKeysDoNothingAndAltKeysPassUnrecorded)
{
    start("ab\r\ncd", 1);
    for (const Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Q})
        key(&box, k, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), 1);
    // Alt+F carries the text f, but must insert nothing and record nothing.
    key(&box, Qt::Key_F, Qt::AltModifier, "f");
    EXPECT_EQ(box.Text(), "ab\r\ncd");
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(Recorder, SelectionKeys)
{
    start("0123456789", 4, 2);
    // Control+T selects from the start to the selection's start: 0, length 4.
    key(&box, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 4);
    box.setSelStart(4);
    box.setSelLength(2);
    // Control+B selects from the selection's end, 6, to the end of the text, length 4.
    key(&box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(box.SelStart(), 6);
    EXPECT_EQ(box.SelLength(), 4);
    key(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.SelLength(), 10);
    EXPECT_EQ(undo.UndoCount(), 0);
}

TEST_F(Recorder, NothingIsAvailableWhileRecordingIsOff)
{
    start("", 0);
    undo.InsertText("a", true);
    undo.InsertText("b", true);
    undo.Undo();
    // After a, b and one Undo there is one step each way, yet while recording is off neither can
    // be taken.
    undo.IgnoreChange(true);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    undo.InsertText("c", true);
    // The undo count stays at the single step left from a.
    EXPECT_EQ(box.Text(), "ac") << "the text goes in, the step is dropped";
    EXPECT_EQ(undo.UndoCount(), 1);
    undo.Undo();
    EXPECT_TRUE(undo.canRedo()) << "Undo switches recording on again";
}

TEST_F(Recorder, NothingIsRecordedBeforeTheFirstReset)
{
    RichTextBox other;
    clsUndo fresh;
    fresh.setRichBox(&other);
    // This recorder is attached but never reset.
    fresh.InsertText("x", true);
    EXPECT_EQ(fresh.UndoCount(), 0);
    EXPECT_EQ(other.Text(), "x");
}

TEST_F(Recorder, AttachingAnotherBoxDetachesTheFirst)
{
    RichTextBox other;
    undo.setRichBox(&other);
    undo.Reset();
    // Once another box is attached, typing in the first box records nothing, while typing in the
    // new one records a step.
    type(&box, "a");
    EXPECT_EQ(undo.UndoCount(), 0);
    type(&other, "b");
    EXPECT_EQ(undo.UndoCount(), 1);
}

TEST_F(Recorder, HistoryHoldsTheInsertedTextOnce)
{
    start("", 0);
    qsizetype inserted = 0;
    for (int i = 0; i < 200; ++i) {
        const QString line = QStringLiteral("line %1 of the report\r\n").arg(i);
        undo.InsertText(line, false);
        inserted += line.size();
    }
    // The history's text size equals the characters inserted over the 200 lines, so each text is
    // counted once.
    EXPECT_EQ(undo.historyTextSize(), inserted);
}

// The rich-text copies the steps keep (a deletion, typing over a selection,
// a cut pasted back in rich editing) give every control character back: the
// form feeds of a text report, the other controls, U+FFFC.
TEST_F(Recorder, RichCopiesKeepControlCharacters)
{
    QStringList texts;
    // One text per control character, as a, the character, b, plus one text holding every control
    // character.
    for (const QChar c : test::controlCharacters())
        texts << QStringLiteral("a") + c + QStringLiteral("b");
    texts << test::textWithEveryControlCharacter();
    // Switched on once before the loop, so every case below runs with rich editing.
    undo.setRichEditing(true);
    for (const QString& text : texts) {
        // Three-character texts are labelled by the code of their middle character.
        SCOPED_TRACE(text.size() == 3 ? test::codeOf(text[1]) : "all of them");
        const int length = int(text.size());

        start(text, 0, length);
        // Each of the three checks starts with the whole text selected.
        key(&box, Qt::Key_Delete);
        ASSERT_EQ(box.Text(), "");
        undo.Undo();
        EXPECT_EQ(box.Text(), text) << "deletion undone";

        start(text, 0, length);
        type(&box, "x");
        ASSERT_EQ(box.Text(), "x");
        undo.Undo();
        EXPECT_EQ(box.Text(), text) << "typing over the selection undone";

        start(text, 0, length);
        key(&box, Qt::Key_X, Qt::ControlModifier);
        ASSERT_EQ(box.Text(), "");
        key(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.Text(), text) << "cut and pasted";
        // Undoing and then redoing the paste must give the same text back.
        undo.Undo();
        undo.Redo();
        EXPECT_EQ(box.Text(), text) << "paste redone";
    }
}

TEST(Guards, WindowLockAndWaitCursorEndWhenAStepFails)
{
    QWidget window;
    RichTextBox box(&window);
    // Both locks and the wait cursor are destroyed as the exception leaves the try block, the
    // inner lock first.
    try {
        const WaitCursor wait;
        const WindowUpdateLock outer(&box);
        const WindowUpdateLock inner(&window);
        EXPECT_FALSE(window.updatesEnabled());
        throw std::runtime_error("failed step");
    } catch (const std::runtime_error&) {
    }
    // Updates are back on and no override cursor is left, so the guards end during unwinding as
    // well as on normal exit.
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
