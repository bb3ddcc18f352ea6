// The report editor's rich text box: a QTextEdit that speaks in the
// coordinates of the text as the editor sees it, a line break (CR LF) counting
// as two characters, and that lets no change pass unrecorded: typing, deleting,
// pasting and dropping all go through its key and drop events.
#pragma once

#include "savefile.h"

#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <optional>

class QPrinter;

namespace pellidor {

// Modifier state of a key event: 1 Shift, 2 Ctrl, 4 Alt, added together
// (8 for the Meta key, which no command uses).
enum KeyShift { ShiftMask = 1, CtrlMask = 2, AltMask = 4, MetaMask = 8 };

// Key codes of the keys the editor looks at.
enum KeyCodes {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46, vbKeyA = 65, vbKeyB = 66, vbKeyC = 67, vbKeyR = 82,
    vbKeyT = 84, vbKeyV = 86, vbKeyX = 88, vbKeyZ = 90, vbKeyNumpad0 = 96,
};

// Drop effects answered to the source of a drag.
enum DropEffect { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // ---- Text and selection, CR LF counting as two ---------------------------
    // All text, lines joined by CR LF; writing replaces all.
    QString Text() const;
    void setText(const QString& text);
    int textLength() const;

    int SelStart() const;
    // Puts the caret there with nothing selected.
    void setSelStart(int position);
    int SelLength() const;
    // Selects from SelStart, cut at the text's end.
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection; the caret ends after the new text.
    void setSelText(const QString& text);
    // The selection as a rich-text document.
    QString SelRTF() const;
    // Rich text replaces the selection with its formatting, other text is
    // inserted as plain text, the empty text removes the selection.
    void setSelRTF(const QString& text);

    // Format of the selection, or of the insertion point.
    void setSelFontName(const QString& name);
    void setSelFontSize(double points);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelStrikeThru(bool on);
    void setSelUnderline(bool on);
    // Colour number, red in the lowest byte.
    void setSelColor(int colour);
    // Collects the format changes above made while it lives and puts them
    // on the selection in one step when it ends: a long selection is
    // reformatted once, not once per change.
    class FormatBatch {
    public:
        explicit FormatBatch(RichTextBox& box);
        ~FormatBatch();
        FormatBatch(const FormatBatch&) = delete;
        FormatBatch& operator=(const FormatBatch&) = delete;

    private:
        RichTextBox& box_;
        bool outermost_ = false;
    };

    // 0 wraps at the box's width; any other value wraps at that many twips.
    int RightMargin() const { return rightMargin_; }
    void setRightMargin(int twips);
    int BackColor() const;
    void setBackColor(int colour);

    // Searches from start to the end; options 2 whole word, 4 match case.
    // The hit is selected; -1 when there is none.
    int Find(const QString& text, int start, int options = 0);

    // Writes all text as a rich-text file through the safe save; on failure
    // the file stays as it was and the outcome says why. (The editor reads
    // rich-text files for their text alone, with rtf::readRtfFile.)
    SaveOutcome SaveFile(const QString& path) const;
    // Prints the selection, or all text when nothing is selected.
    void SelPrint(QPrinter& printer) const;

    // The current document's path; empty while untitled.
    QString Tag;

    // ---- Lines as laid out ----------------------------------------------------
    int lineCount() const;
    int firstVisibleLine() const;
    // Makes the line the first visible one as far as scrolling allows.
    void scrollToLine(int line);

    // ---- Clipboard --------------------------------------------------------------
    // Copies the selection as plain and rich text.
    void copySelection() const;

    // ---- The selection commands ---------------------------------------------------
    void selectAllText();
    // From the start of the text to the caret; the view does not move.
    void selectAbove();
    // From the end of the selection to the end of the text; the view does not move.
    void selectBelow();

    // ---- Keys ---------------------------------------------------------------------
    // The text that the key being handled puts in, once its KeyDown has let it
    // through: its printable text, CR LF for Enter, a tab for Tab; empty for
    // keys that insert nothing.
    const QString& pendingKeyText() const { return pendingKeyText_; }
    // Asked before a key with a shortcut reaches the box: true when an enabled
    // menu item of the window owns the key, which then runs the item instead.
    std::function<bool(const QKeySequence&)> menuOwnsKey;

    // Key code and modifier state of a key event, as KeyDown reports them.
    static int keyCodeOf(const QKeyEvent& event);
    static int shiftStateOf(Qt::KeyboardModifiers modifiers);
    // Whether setSelFontName draws the face as itself or a look-alike: an
    // installed face, or a Windows face the box has stand-ins for.
    static bool drawsFont(const QString& name);

signals:
    void Change();
    void SelChange();
    void GotFocus();
    void LostFocus();
    // Before the box applies the key; a KeyCode set to 0 keeps the key from it.
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // Data dropped on the box; Effect 0 refuses the drop.
    void OLEDragDrop(const QMimeData* Data, int& Effect, int Button, int Shift, float X, float Y);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int toDocument(int position) const;
    int fromDocument(int position) const;
    void mergeSelFormat(const QTextCharFormat& format);
    void insertTypedText(const QString& text);
    void emitSelChangeIfMoved();
    void ensureLayout() const;
    int lineTop(int line) const;

    std::optional<QTextCharFormat> formatBatch_;
    mutable QString textCache_;
    mutable bool textCacheValid_ = false;
    QString pendingKeyText_;
    int rightMargin_ = 0;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};

// Holds back the layout of a text box's text while it lives when the edit
// spans at least kLongEdit characters: the edits of a long text then lay out
// nothing of their own. When the outermost pause ends the text is laid out
// afresh, the visible part at once and the rest while the window idles.
class TextLayoutPause {
public:
    static constexpr qsizetype kLongEdit = 20000;
    TextLayoutPause(QTextEdit* box, qsizetype editedCharacters);
    ~TextLayoutPause();
    TextLayoutPause(const TextLayoutPause&) = delete;
    TextLayoutPause& operator=(const TextLayoutPause&) = delete;

private:
    QPointer<QTextDocument> document_;
    QSizeF pageSize_;
};

// Stops the drawing of a window while it lives; nested locks of one window
// count, and the window draws again when the last one ends.
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(QWidget* widget);
    ~WindowUpdateLock();
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

private:
    QPointer<QWidget> window_;
};

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Twips and pixels on the screen of a widget (its logical dots per inch).
int twipsToPixels(double twips, const QWidget* widget, Qt::Orientation orientation = Qt::Horizontal);
double pixelsToTwips(int pixels, const QWidget* widget, Qt::Orientation orientation = Qt::Horizontal);

// Colour numbers (red in the lowest byte) and colours.
QColor colourFromNumber(int colour);
int numberFromColour(const QColor& colour);

} // namespace pellidor
