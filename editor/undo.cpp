// The report editor's undo recorder: the key table, the recorded steps and
// their replay.
#include "undo.h"

#include "richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace pellidor {

namespace {

// MIME type under which cut and paste carry rich text; it is read and written only while rich
// editing is on.
constexpr char kRtfMime[] = "text/rtf";

// Recording is off while a step is replayed and on again afterwards, also
// when the replay fails.
class RecordingPause {
public:
    // Holds a reference to the recorder's flag, so it must not outlive it; the destructor sets the
    // flag to true whatever it held before the pause.
    explicit RecordingPause(bool& flag) : flag_(flag) { flag_ = false; }
    ~RecordingPause() { flag_ = true; }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    bool& flag_;
};

// A fresh step whose other fields keep their defaults: both lengths 0, both tab positions -1 and
// Action false.
std::unique_ptr<clsUndoElement> newStep(int selStart)
{
    auto step = std::make_unique<clsUndoElement>();
    step->SelStart = selStart;
    return step;
}

// An empty string when the clipboard has no data or no text, so callers only need to test isEmpty.
QString clipboardText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

} // namespace

clsUndo::clsUndo(QObject* parent) : QObject(parent) {}

// Disconnecting removes every connection from the old box to this object, including its destroyed
// handler. The new box's destroyed signal clears the pointer, so every public call then returns
// early instead of touching a dead box.
void clsUndo::setRichBox(RichTextBox* box)
{
    if (MyRichTextBox)
        disconnect(MyRichTextBox, nullptr, this, nullptr);
    MyRichTextBox = box;
    if (!box)
        return;
    connect(box, &RichTextBox::KeyDown, this, &clsUndo::KeyDown);
    connect(box, &RichTextBox::KeyUp, this, &clsUndo::KeyUp);
    connect(box, &QObject::destroyed, this, [this] { MyRichTextBox = nullptr; });
}

// Recording starts disabled in the header, so no step is kept until Reset or IgnoreChange(false)
// turns it on.
void clsUndo::Reset()
{
    UndoStack.clear();
    RedoStack.clear();
    RecordEnabled = true;
    TabPending = false;
    emit StateChanged();
}

// Any new step discards the redo history. While recording is off the element is simply destroyed.
void clsUndo::AddUndoElement(std::unique_ptr<clsUndoElement> element)
{
    if (!RecordEnabled)
        return;
    RedoStack.clear();
    UndoStack.push_back(std::move(element));
}

// Selects the range the step applies to and puts SelUndoText there. For a deletion (Action) the
// length is 0, so the saved rich text is inserted at SelStart. Otherwise the SelUndoLength
// characters the edit put in are replaced. Example: typing "ab" over "xyz" at 5 gives
// SelUndoLength 2, so Undo selects 5..7 and puts back "xyz". The pause keeps the replay itself
// from being recorded and makes canUndo false meanwhile.
void clsUndo::Undo()
{
    if (UndoStack.empty() || !MyRichTextBox)
        return;
    {
        const WindowUpdateLock lock(MyRichTextBox);
        const RecordingPause pause(RecordEnabled);
        const clsUndoElement& step = *UndoStack.back();
        MyRichTextBox->setSelStart(step.SelStart);
        MyRichTextBox->setSelLength(step.Action ? 0 : step.SelUndoLength);
        MyRichTextBox->setSelRTF(step.SelUndoText);
        // Only Tab steps set this; it puts the caret back where the tab was.
        if (step.UndoTabPosition != -1)
            MyRichTextBox->setSelStart(step.UndoTabPosition);
        // The step is moved before pop_back; the reference `step` is not used after this.
        RedoStack.push_back(std::move(UndoStack.back()));
        UndoStack.pop_back();
    }
    emit StateChanged();
}

// Selects the SelRedoLength characters the edit took away and puts SelRedoText in their place. For
// a deletion of 3 characters at 10, Redo selects 10..13 and replaces them with the empty text.
// Rich editing sends the text as RTF, otherwise as plain text.
void clsUndo::Redo()
{
    if (RedoStack.empty() || !MyRichTextBox)
        return;
    {
        const WindowUpdateLock lock(MyRichTextBox);
        const RecordingPause pause(RecordEnabled);
        const clsUndoElement& step = *RedoStack.back();
        MyRichTextBox->setSelStart(step.SelStart);
        MyRichTextBox->setSelLength(step.SelRedoLength);
        if (richEditing_)
            MyRichTextBox->setSelRTF(step.SelRedoText);
        else
            MyRichTextBox->setSelText(step.SelRedoText);
        if (step.RedoTabPosition != -1)
            MyRichTextBox->setSelStart(step.RedoTabPosition);
        UndoStack.push_back(std::move(RedoStack.back()));
        RedoStack.pop_back();
    }
    emit StateChanged();
}

void clsUndo::Cut()
{
    // Cut, Paste and Delete go through KeyDown with a made-up key, so menu commands are recorded
    // exactly like their keys; the key sits in a local because KeyDown takes it by reference.
    int key = vbKeyX;
    KeyDown(key, CtrlMask);
}

void clsUndo::Copy()
{
    if (MyRichTextBox)
        MyRichTextBox->copySelection();
}

void clsUndo::Paste()
{
    int key = vbKeyV;
    KeyDown(key, CtrlMask);
}

void clsUndo::Delete()
{
    int key = vbKeyDelete;
    KeyDown(key, 0);
}

void clsUndo::InsertText(const QString& mText, bool Update)
{
    if (!MyRichTextBox)
        return;
    // The removed range and its plain text (not RTF) are taken before the replacement overwrites
    // the selection.
    auto step = newStep(MyRichTextBox->SelStart());
    step->SelRedoLength = MyRichTextBox->SelLength();
    step->SelUndoText = MyRichTextBox->SelText();
    MyRichTextBox->setSelText(mText);
    // What went in, measured: a lone CR or LF becomes a CR LF pair.
    step->SelUndoLength = MyRichTextBox->SelStart() - step->SelStart;
    step->SelRedoText = mText;
    AddUndoElement(std::move(step));
    // With Update false, callers can make several insertions and announce them once through
    // UpdateStateChange.
    if (Update)
        emit StateChanged();
}

qsizetype clsUndo::historyTextSize() const
{
    qsizetype size = 0;
    // Sums both texts of every step in both stacks; rich texts count their markup characters too.
    for (const Stack* stack : {&UndoStack, &RedoStack})
        for (const auto& step : *stack)
            size += step->SelUndoText.size() + step->SelRedoText.size();
    return size;
}

// ---- Key recorder -------------------------------------------------------------------

void clsUndo::KeyDown(int& KeyCode, int Shift)
{
    if (!MyRichTextBox)
        return;
    const WindowUpdateLock lock(MyRichTextBox);
    // Ctrl counts only as the sole modifier, so Ctrl+Shift+Z is not Undo; `plain` means no
    // modifier or Shift alone.
    const bool ctrl = Shift == CtrlMask;
    const bool plain = Shift == 0 || Shift == ShiftMask;
    const int key = KeyCode;
    if (ctrl && key == vbKeyZ) {
        // Keys whose edit is made here get KeyCode 0; Tab and typing keep their code, and their
        // step is recorded before the edit happens.
        KeyCode = 0;
        Undo();
    } else if (ctrl && key == vbKeyR) {
        KeyCode = 0;
        Redo();
    } else if (key == vbKeyDelete) {
        KeyCode = 0;
        recordDeletion();
    } else if (ctrl && key == vbKeyX) {
        KeyCode = 0;
        recordCut();
    } else if ((ctrl && key == vbKeyV) || (key == vbKeyInsert && (Shift == (CtrlMask | ShiftMask) || Shift == ShiftMask))) {
        // Shift+Insert pastes too, and must be recorded like Ctrl+V.
        KeyCode = 0;
        recordPaste();
    } else if (key == vbKeyTab && Shift == 0) {
        // Tab without modifiers keeps its KeyCode; only the step is recorded here, and KeyUp
        // finishes it.
        recordTab();
    } else if (ctrl && key == vbKeyC) {
        KeyCode = 0;
        Copy();
    } else if (ctrl && key == vbKeyA) {
        KeyCode = 0;
        MyRichTextBox->selectAllText();
    } else if (ctrl && key == vbKeyT) {
        KeyCode = 0;
        MyRichTextBox->selectAbove();
    } else if (ctrl && key == vbKeyB) {
        KeyCode = 0;
        MyRichTextBox->selectBelow();
    } else if (plain && key == vbKeyBack) {
        KeyCode = 0;
        recordBackspace();
    } else if (plain) {
        // Every other unmodified or Shift key reaches recordTyping, including keys that type
        // nothing; those record no step.
        recordTyping();
    } else if (Shift != AltMask) {
        // Any other modifier combination is swallowed, except Alt alone, whose key is left as it
        // is.
        KeyCode = 0;
    }
}

void clsUndo::KeyUp(int&, int)
{
    // Any key-up while a Tab step is pending completes it: the caret moves after the tab and the
    // step is announced.
    if (!TabPending || !MyRichTextBox)
        return;
    TabPending = false;
    MyRichTextBox->setSelStart(tabCaret_);
    emit StateChanged();
}

void clsUndo::deleteSelectionAsStep()
{
    // The selection is saved as RTF before being deleted by putting empty RTF in its place. Both
    // lengths equal the deleted length: Undo ignores SelUndoLength because Action is set, and Redo
    // selects the same length again. Callers have already checked that the box exists.
    const int length = MyRichTextBox->SelLength();
    auto step = newStep(MyRichTextBox->SelStart());
    step->SelUndoLength = length;
    step->SelRedoLength = length;
    step->SelUndoText = MyRichTextBox->SelRTF();
    MyRichTextBox->setSelRTF(QString());
    step->Action = true;
    AddUndoElement(std::move(step));
    emit StateChanged();
}

// Delete: the selection, else the character after the caret, or both
// characters of a line break. Nothing to delete at the end: no step.
void clsUndo::recordDeletion()
{
    if (MyRichTextBox->SelLength() == 0) {
        // Two characters are tried first so that a CR LF pair is deleted as one step; any other
        // pair is narrowed to one character.
        MyRichTextBox->setSelLength(2);
        if (MyRichTextBox->SelText() != QStringLiteral("\r\n"))
            MyRichTextBox->setSelLength(1);
    }
    if (MyRichTextBox->SelLength() > 0)
        deleteSelectionAsStep();
}

// Backspace: the selection, else the character before the caret, or both
// characters of the line break before it.
void clsUndo::recordBackspace()
{
    if (MyRichTextBox->SelLength() == 0) {
        const int caret = MyRichTextBox->SelStart();
        if (caret == 0)
            return;
        // Example: with the caret at 7 and "\r\n" at 5..6, the selection becomes 5 with length 2.
        const bool lineBreak = caret >= 2 && MyRichTextBox->Text().mid(caret - 2, 2) == QStringLiteral("\r\n");
        const int length = lineBreak ? 2 : 1;
        MyRichTextBox->setSelStart(caret - length);
        MyRichTextBox->setSelLength(length);
    }
    deleteSelectionAsStep();
}

void clsUndo::recordCut()
{
    if (MyRichTextBox->SelLength() == 0)
        return;
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard takes ownership of the new QMimeData. The plain text gets LF-only line breaks,
    // and the RTF is added only while rich editing is on.
    clipboard->clear();
    auto* data = new QMimeData;
    QString text = MyRichTextBox->SelText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    if (richEditing_)
        data->setData(QString::fromLatin1(kRtfMime), MyRichTextBox->SelRTF().toLatin1());
    clipboard->setMimeData(data);
    // The clipboard is filled before the deletion, so a cut's step is the same as a deletion's.
    deleteSelectionAsStep();
}

void clsUndo::recordPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString text = clipboardText();
    // Clipboard RTF is read only while rich editing is on, and it is preferred over the plain
    // text.
    const QString rich = data && richEditing_ ? QString::fromLatin1(data->data(QString::fromLatin1(kRtfMime))) : QString();
    if (text.isEmpty() && rich.isEmpty())
        return;
    auto step = newStep(MyRichTextBox->SelStart());
    step->SelRedoLength = MyRichTextBox->SelLength();
    step->SelUndoText = MyRichTextBox->SelText();
    step->SelRedoText = rich.isEmpty() ? text : rich;
    if (rich.isEmpty())
        MyRichTextBox->setSelText(text);
    else
        MyRichTextBox->setSelRTF(rich);
    // As in InsertText, the inserted length is measured from the caret after the insertion.
    step->SelUndoLength = MyRichTextBox->SelStart() - step->SelStart;
    AddUndoElement(std::move(step));
    emit StateChanged();
}

// A tab goes in at the start of the selection, which stays; the key-up
// puts the caret after it and announces the step.
void clsUndo::recordTab()
{
    // SelUndoLength 1 and SelRedoLength 0 make Undo remove the single tab and Redo insert "\t"
    // without replacing anything. Example: a tab at caret 12 is undone by removing 12..13, leaving
    // the caret at 12; redoing puts it back, leaving the caret at 13.
    const int caret = MyRichTextBox->SelStart();
    auto step = newStep(caret);
    step->SelUndoLength = 1;
    step->SelRedoLength = 0;
    step->SelRedoText = QStringLiteral("\t");
    step->UndoTabPosition = caret;
    step->RedoTabPosition = caret + 1;
    // Collapsing the selection to its start keeps the tab from replacing selected text, which the
    // zero redo length assumes.
    MyRichTextBox->setSelStart(caret);
    AddUndoElement(std::move(step));
    // KeyUp reads this to place the caret after the tab.
    tabCaret_ = caret + 1;
    TabPending = true;
}

// A key that puts text in: the step holds exactly what the box will insert.
// Keys that insert nothing record nothing.
void clsUndo::recordTyping()
{
    // The step is recorded before the box inserts the key's text. SelUndoLength is that text's
    // length, and SelUndoText is empty when nothing is selected, so Undo only removes what was
    // typed. Example: typing one character over 3 selected characters at 20 gives SelRedoLength 3,
    // and Undo selects 20..21 and restores the saved RTF.
    const QString text = MyRichTextBox->pendingKeyText();
    if (text.isEmpty())
        return;
    auto step = newStep(MyRichTextBox->SelStart());
    step->SelRedoLength = MyRichTextBox->SelLength();
    step->SelUndoText = step->SelRedoLength == 0 ? QString() : MyRichTextBox->SelRTF();
    step->SelUndoLength = static_cast<int>(text.size());
    step->SelRedoText = text;
    AddUndoElement(std::move(step));
    emit StateChanged();
}

} // namespace pellidor
