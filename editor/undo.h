// The report editor's undo history: it listens to the text box's keys, records
// one step before every edit (or makes the edit itself) and replays steps
// through the box's selection. Other parts of the program write text through
// InsertText so that their insertions are recorded like typing.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace pellidor {

class RichTextBox;

// One recorded step: which range to select and which text to put there to
// undo or to redo the edit.
class clsUndoElement {
public:
    int SelStart = 0;          // where the edited range begins
    int SelUndoLength = 0;     // length of the text the edit put in
    int SelRedoLength = 0;     // length of the text the edit took away
    QString SelUndoText;       // what Undo puts back (rich text for deletions, cut and typing)
    QString SelRedoText;       // what Redo puts in
    int UndoTabPosition = -1;  // caret after Undo; -1 leaves it where the replacement ends
    int RedoTabPosition = -1;  // caret after Redo; -1 leaves it where the replacement ends
    bool Action = false;       // a deletion: Undo inserts SelUndoText without selecting
};

class clsUndo : public QObject {
    Q_OBJECT
public:
    using Stack = std::vector<std::unique_ptr<clsUndoElement>>;

    explicit clsUndo(QObject* parent = nullptr);

    bool canUndo() const { return !UndoStack.empty() && RecordEnabled; }
    bool canRedo() const { return !RedoStack.empty() && RecordEnabled; }
    int UndoCount() const { return static_cast<int>(UndoStack.size()); }
    int RedoCount() const { return static_cast<int>(RedoStack.size()); }

    RichTextBox* RichBox() const { return MyRichTextBox; }
    // Attaches the box (its key events arrive here) and detaches the previous one.
    void setRichBox(RichTextBox* box);
    bool RichEditing() const { return richEditing_; }
    void setRichEditing(bool on) { richEditing_ = on; }

    // Empty history, recording on; raises StateChanged.
    void Reset();
    void Redo();
    void Undo();
    // Recording off while Ignore is true.
    void IgnoreChange(bool Ignore) { RecordEnabled = !Ignore; }
    void Cut();
    // Copies the selection; records nothing.
    void Copy();
    void Paste();
    // Replaces the selection with mText as one step; the caret ends after it.
    void InsertText(const QString& mText, bool Update);
    void Delete();
    void UpdateStateChange() { emit StateChanged(); }
    void AddUndoElement(std::unique_ptr<clsUndoElement> element);

    // The key recorder and the key-up that completes a Tab step.
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);

    // The stacks, oldest step first.
    const Stack& undoSteps() const { return UndoStack; }
    const Stack& redoSteps() const { return RedoStack; }
    // Characters held by the history's texts.
    qsizetype historyTextSize() const;

signals:
    void StateChanged();

private:
    void recordDeletion();
    void recordBackspace();
    void recordCut();
    void recordPaste();
    void recordTab();
    void recordTyping();
    // The selection deleted as one step of its own.
    void deleteSelectionAsStep();

    RichTextBox* MyRichTextBox = nullptr;
    Stack UndoStack;
    Stack RedoStack;
    bool RecordEnabled = false;
    bool TabPending = false;
    int tabCaret_ = 0;
    bool richEditing_ = false;
};

} // namespace pellidor
