// The find-and-replace window over the report editor: Find Next, Replace and
// Replace All through the editor's undo recorder, and the two histories.
#include "frmfind.h"

#include "controls.h"
#include "editorsettings.h"
#include "filehandler.h"
#include "frmotchetmain.h"
#include "messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace pellidor {

namespace {

const QString kNotFound = QStringLiteral("Text not found.");

// The history keys run from "Text 0" upward; index 3, for example, gives the key "Text 3".
QString historyKey(int index)
{
    return QStringLiteral("Text %1").arg(index);
}

// A text that holds something other than blanks (a tab counts as something).
bool hasNonBlank(const QString& text)
{
    // An empty text gives false, since any_of over an empty range finds nothing, so an empty
    // history entry is never saved.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' '; });
}

// Appends the text unless the list holds it already, letter case ignored.
void appendToHistory(QComboBox* box, const QString& text)
{
    // findText returns -1 when no item matches; the new text goes to the end of the list, so older
    // entries keep their places.
    if (box->findText(text, Qt::MatchFixedString) < 0)
        box->addItem(text);
}

// The histories live in the editor's own settings store, beside its window
// settings: one store, whatever the spelling of its organisation's name.
void loadHistory(QComboBox* box, const char* section)
{
    // Keys are read in order 0 to 9; empty keys are skipped and repeats are dropped by
    // appendToHistory, so the list can hold fewer than ten entries.
    for (int i = 0; i < kHistoryKeys; ++i) {
        const QString text = editorsettings::GetSetting(QString::fromLatin1(section), historyKey(i));
        if (!text.isEmpty())
            appendToHistory(box, text);
    }
}

// The first entries of the list; a blank or missing entry keeps the key's
// earlier value.
void saveHistory(const QComboBox* box, const char* section)
{
    for (int i = 0; i < kHistoryKeys; ++i) {
        // Past the end of the list the text is empty, which hasNonBlank rejects. A list of three
        // items writes "Text 0" to "Text 2" and leaves "Text 3" to "Text 9" as they were.
        const QString text = i < box->count() ? box->itemText(i) : QString();
        if (hasNonBlank(text))
            editorsettings::SaveSetting(QString::fromLatin1(section), historyKey(i), text);
    }
}

void setBackground(QComboBox* box, const QColor& colour)
{
    // Base is the palette role a text field's background is painted with; the box and its edit
    // field each get it.
    for (QWidget* part : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
        QPalette palette = part->palette();
        palette.setColor(QPalette::Base, colour);
        part->setPalette(palette);
    }
}

} // namespace

FindState& frmFind::state()
{
    // A function-local static is made on the first call and lives until the program ends, so
    // SearchStart carries over from one opening of the window to the next.
    static FindState shared;
    return shared;
}

void frmFind::showFind(frmOtchetMain& editor)
{
    // On the heap: the window may go with its owner while it is open.
    const QPointer<frmFind> window = new frmFind(editor);
    ModalRunner::instance().run(*window);
    // The QPointer is null when the window was deleted during the run, for instance together with
    // its parent editor. close() runs the close path before the object is deleted; unloaded_ keeps
    // a second close from saving again.
    if (window) {
        window->close();
        delete window.data();
    }
}

// The editor is the Qt parent, so the window is deleted with it; editor_ is a QPointer and turns
// null then.
frmFind::frmFind(frmOtchetMain& editor) : QDialog(&editor), editor_(&editor)
{
    setObjectName("frmFind");
    setWindowTitle(QStringLiteral("Find and Replace"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildControls();

    // The controls must exist before their handlers are bound and before Form_Load colours and
    // fills them.
    controls::on(cboFind->lineEdit(), [this] { cboFind_Change(); });
    controls::on(cmdFindNext, [this] { cmdFindNext_Click(); });
    controls::on(cmdReplace, [this] { cmdReplace_Click(); });
    controls::on(cmdReplaceAll, [this] { cmdReplaceAll_Click(); });
    controls::on(cmdCancel, [this] { cmdCancel_Click(); });
    for (int index = 0; index < 2; ++index) {
        QPushButton* button = cmdSelection[static_cast<std::size_t>(index)];
        controls::on(button, [this, index] { cmdSelection_Click(index); });
    }

    Form_Load();
}

void frmFind::buildControls()
{
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button is the default, so Enter presses none of them.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    const auto comboBox = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(true);
        // Text typed into a box is not added to its list; the histories grow only through
        // appendToHistory.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumContentsLength(24);
        // The width comes from the 24-character minimum, not from the longest history entry.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Find..."), Frame1);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral("Replace..."), Frame1);
    Label2->setObjectName("Label2");
    cboFind = comboBox("cboFind");
    cboReplace = comboBox("cboReplace");
    for (int index = 0; index < 2; ++index) {
        QPushButton* b = button(index == 0 ? "cmdSelection_0" : "cmdSelection_1", QStringLiteral("."));
        b->setToolTip(QStringLiteral("Get selected text"));
        // The button is as wide as ".." in its font plus 12 pixels.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("..")) + 12);
        cmdSelection[static_cast<std::size_t>(index)] = b;
    }
    ChCase = new QCheckBox(QStringLiteral("Match Case"), this);
    ChCase->setObjectName("ChCase");
    ChWord = new QCheckBox(QStringLiteral("Whole word"), this);
    ChWord->setObjectName("ChWord");
    cmdFindNext = button("cmdFindNext", QStringLiteral("Find Next"));
    cmdReplace = button("cmdReplace", QStringLiteral("Replace"));
    cmdReplaceAll = button("cmdReplaceAll", QStringLiteral("Replace All"));
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));

    auto* left = new QGridLayout(Frame1);
    left->addWidget(Label1, 0, 0, 1, 2);
    left->addWidget(cboFind, 1, 0);
    left->addWidget(cmdSelection[0], 1, 1);
    left->addWidget(Label2, 2, 0, 1, 2);
    left->addWidget(cboReplace, 3, 0);
    left->addWidget(cmdSelection[1], 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(ChCase);
    options->addWidget(ChWord);
    options->addStretch();
    left->addLayout(options, 4, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdFindNext, cmdReplace, cmdReplaceAll, cmdCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* const order[] = {cmdFindNext, cmdReplace, cmdReplaceAll, cmdCancel,       cboFind,
                              cboReplace,  ChCase,     ChWord,        cmdSelection[1], cmdSelection[0]};
    // Each pair links one widget to the next, so Tab runs through the buttons, the two boxes and
    // the check boxes, and ends on the replacement box's selection button before the find box's.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---- Opening and closing -------------------------------------------------------------------

void frmFind::Form_Load()
{
    // Both boxes take the editor text's background colour.
    const QColor background = colourFromNumber(editor_->textBackColor());
    setBackground(cboFind, background);
    setBackground(cboReplace, background);
    loadHistory(cboFind, kFindHistory);
    loadHistory(cboReplace, kReplaceHistory);
    // The histories are in the lists, but both boxes open empty.
    cboFind->setCurrentIndex(-1);
    cboReplace->setCurrentIndex(-1);
    cmdFindNext->setFocus();
}

void frmFind::closeEvent(QCloseEvent* event)
{
    // The histories are saved before the base class handles the close. The event is then accepted,
    // so closing this window is never refused.
    Form_Unload();
    QDialog::closeEvent(event);
    event->accept();
}

void frmFind::Form_Unload()
{
    // std::exchange returns the old value: the first call goes on, and any later call returns at
    // once. Both Cancel and showFind can close the window.
    if (std::exchange(unloaded_, true))
        return;
    saveHistory(cboFind, kFindHistory);
    saveHistory(cboReplace, kReplaceHistory);
    // The editor may already be gone, in which case there is nothing to refresh.
    if (editor_)
        editor_->EditEnable();
}

void frmFind::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own key handling runs only for keys that takeDialogKeys does not take.
    if (!controls::takeDialogKeys(event))
        QDialog::keyPressEvent(event);
}

// ---- Commands --------------------------------------------------------------------------------

void frmFind::cboFind_Change()
{
    // A find text of spaces only disables all three commands; a tab counts as something.
    const bool searchable = hasNonBlank(cboFind->currentText());
    for (QPushButton* b : {cmdFindNext, cmdReplace, cmdReplaceAll})
        b->setEnabled(searchable);
    // Any edit of the find text makes the next search start again at the beginning of the editor's
    // text.
    state().SearchStart = 0;
}

int frmFind::searchOptions() const
{
    // The flags are OR-ed together: with both boxes checked the result is 2 | 4 = 6.
    return (ChWord->isChecked() ? rtfWholeWord : 0) | (ChCase->isChecked() ? rtfMatchCase : 0);
}

int frmFind::searchHit(const QString& findText, int options) const
{
    // An empty text is never a hit: Replace All would find it for ever.
    if (findText.isEmpty() || !editor_)
        return -1;
    return editor_->findInText(findText, state().SearchStart, options);
}

void frmFind::textNotFound()
{
    // The message goes over this window while it is shown, otherwise over the editor; if the
    // editor is gone, it goes over this window anyway.
    msgBox(isVisible() || !editor_ ? static_cast<QWidget*>(this) : editor_.data(), kNotFound);
}

void frmFind::cmdFindNext_Click()
{
    const int options = searchOptions();
    const QString findText = cboFind->currentText();
    // The text joins the history before the search, so a text that is not found is remembered too.
    appendToHistory(cboFind, findText);
    findNext(findText, options);
}

void frmFind::findNext(const QString& findText, int options)
{
    // The lock is held in an optional so it can end before the message box is shown, rather than
    // at the end of the scope.
    std::optional<WindowUpdateLock> lock(std::in_place, editor_);
    const int p = searchHit(findText, options);
    if (p < 0) {
        // After a miss the next Find Next starts from the beginning again, and Replace is disabled
        // because no hit is selected.
        state().SearchStart = 0;
        cmdReplace->setEnabled(false);
        lock.reset(); // the editor draws again while the message is up
        textNotFound();
        return;
    }
    // The next search starts just past this hit: a hit at 10 for "abc" gives 13.
    state().SearchStart = p + static_cast<int>(findText.size());
    cmdReplace->setEnabled(true);
    // Focus moves to the text, so the selected hit is shown there.
    editor_->focusText();
}

bool frmFind::replaceSelection(const QString& findText, const QString& replacement)
{
    // The comparison is exact, letter case included, whatever Match Case says.
    if (!editor_ || editor_->selectedText() != findText)
        return false;
    editor_->Undo->InsertText(replacement, true);
    return true;
}

void frmFind::rememberTexts(const QString& findText, const QString& replacement)
{
    appendToHistory(cboFind, findText);
    appendToHistory(cboReplace, replacement);
}

void frmFind::cmdReplace_Click()
{
    const QString findText = cboFind->currentText();
    const QString replacement = cboReplace->currentText();
    // When the selection is not the find text, the next hit is found and selected first and then
    // replaced. If that search misses, the second call finds no match and changes nothing.
    if (!replaceSelection(findText, replacement)) {
        cmdFindNext_Click();
        replaceSelection(findText, replacement);
    }
    rememberTexts(findText, replacement);
    DocChanged = true;
}

// The loop lets the window's events run before every search, so Cancel can
// stop it; closing the window, or losing it or the editor, stops it too.
// Whatever ends the run, the guards give the editor back its change
// handlers, its drawing and the normal mouse pointer.
void frmFind::cmdReplaceAll_Click()
{
    FindState& st = state();
    const QPointer<frmFind> self(this);
    // processEvents can delete this window, so the loop reads the editor through a local QPointer
    // instead of the member; self tells whether the window is still there.
    const QPointer<frmOtchetMain> editor = editor_;
    if (!editor)
        return;
    const QString findText = cboFind->currentText();
    const QString replacement = cboReplace->currentText();
    const auto stopped = [&] { return st.CancelRequested || !self || self->unloaded_ || !editor; };

    int n = 0;
    bool missed = false;
    {
        // The guards are undone in reverse order at the end of the block: the update lock first,
        // then LoadingFile, the wait cursor and ReplaceRunning.
        const QScopedValueRollback running(st.ReplaceRunning, true);
        const WaitCursor wait;
        const int options = searchOptions();
        rememberTexts(findText, replacement);
        const QScopedValueRollback loading(LoadingFile, true);
        // The search still begins at SearchStart, not at the caret.
        editor->moveCaretToStart();
        const WindowUpdateLock lock(editor);
        while (true) {
            // This lets a click on Cancel run cmdCancel_Click, which sets CancelRequested for
            // stopped() to see.
            QCoreApplication::processEvents();
            if (stopped())
                break;
            const int p = searchHit(findText, options);
            if (p < 0) {
                st.SearchStart = 0;
                cmdReplace->setEnabled(false);
                // Only a run without a single hit counts as a miss; reaching the end after one or
                // more replacements is the normal finish.
                missed = n == 0;
                if (!missed)
                    DocChanged = true;
                break;
            }
            // The next search starts past the inserted replacement. A hit at 10 replaced by "xy"
            // resumes at 12, so replacing "a" with "aa" does not find its own output again.
            st.SearchStart = p + static_cast<int>(replacement.size());
            ++n;
            editor->Undo->InsertText(replacement, false);
            if (stopped())
                break;
        }
        // The flag is cleared on every way out of the loop, so the next run is not stopped at
        // once.
        st.CancelRequested = false;
        if (editor)
            editor->moveCaretToStart();
    }
    // The undo recorder is told once, after the drawing and change guards have been released, and
    // only when something was replaced.
    if (n > 0 && editor)
        editor->Undo->UpdateStateChange();

    QWidget* parent = self && self->isVisible() ? static_cast<QWidget*>(self.data()) : editor.data();
    if (missed)
        msgBox(parent, kNotFound);
    // n = 1 gives "1 item replaced"; n = 0 or more than 1 gives "items". A miss shows both "Text
    // not found." and "0 items replaced".
    const QString items = n == 1 ? QStringLiteral(" item replaced") : QStringLiteral(" items replaced");
    msgBox(parent, QString::number(n) + items);
}

void frmFind::cmdCancel_Click()
{
    FindState& st = state();
    // During a run Cancel only stops the loop and the window stays open; the rollback at the end
    // of the run puts ReplaceRunning back to its earlier value as well.
    if (st.ReplaceRunning) {
        st.CancelRequested = true;
        st.ReplaceRunning = false;
        return;
    }
    const QPointer<frmOtchetMain> editor = editor_;
    // Outside a run Cancel closes the window, and closeEvent saves the histories.
    close();
    if (editor)
        editor->EditEnable();
}

void frmFind::cmdSelection_Click(int Index)
{
    if (!editor_)
        return;
    const QString selected = editor_->selectedText();
    // An empty selection empties the box.
    if (Index == 0)
        controls::setText(cboFind->lineEdit(), selected);
    else
        cboReplace->setEditText(selected);
}

} // namespace pellidor
