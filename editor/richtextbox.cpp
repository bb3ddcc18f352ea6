// The report editor's rich text box: positions with CR LF as two characters,
// its key, mouse, focus and drop events, and no edit that bypasses them.
#include "richtextbox.h"

#include "rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace pellidor {

namespace {

// keyCodeOf falls back to this code after the tables and the scan-code letters, so every key that
// reaches keyPressEvent carries a nonzero code unless a KeyDown handler sets it to 0.
constexpr int kOtherKey = 255; // a key without a code of its own; never 0, which means "swallowed"

// One row of a table that lookup scans from the front; if a Qt key were listed twice, only its
// first code would ever be returned.
struct KeyCodeEntry {
    int qtKey;
    int code;
};

// Keys whose code is not their Qt key; shifted symbols give the code of the
// key that types them on a US keyboard.
constexpr std::array kKeyCodes{
    KeyCodeEntry{Qt::Key_Backspace, vbKeyBack},   KeyCodeEntry{Qt::Key_Tab, vbKeyTab},
    KeyCodeEntry{Qt::Key_Backtab, vbKeyTab},      KeyCodeEntry{Qt::Key_Return, vbKeyReturn},
    KeyCodeEntry{Qt::Key_Enter, vbKeyReturn},     KeyCodeEntry{Qt::Key_Escape, vbKeyEscape},
    KeyCodeEntry{Qt::Key_Space, vbKeySpace},      KeyCodeEntry{Qt::Key_PageUp, 33},
    KeyCodeEntry{Qt::Key_PageDown, 34},           KeyCodeEntry{Qt::Key_End, vbKeyEnd},
    KeyCodeEntry{Qt::Key_Home, vbKeyHome},        KeyCodeEntry{Qt::Key_Left, vbKeyLeft},
    KeyCodeEntry{Qt::Key_Up, vbKeyUp},            KeyCodeEntry{Qt::Key_Right, vbKeyRight},
    KeyCodeEntry{Qt::Key_Down, vbKeyDown},        KeyCodeEntry{Qt::Key_Insert, vbKeyInsert},
    KeyCodeEntry{Qt::Key_Delete, vbKeyDelete},    KeyCodeEntry{Qt::Key_Shift, 16},
    KeyCodeEntry{Qt::Key_Control, 17},            KeyCodeEntry{Qt::Key_Alt, 18},
    KeyCodeEntry{Qt::Key_Pause, 19},              KeyCodeEntry{Qt::Key_CapsLock, 20},
    KeyCodeEntry{Qt::Key_Print, 44},              KeyCodeEntry{Qt::Key_Menu, 93},
    KeyCodeEntry{Qt::Key_NumLock, 144},           KeyCodeEntry{Qt::Key_ScrollLock, 145},
    KeyCodeEntry{Qt::Key_Exclam, '1'},            KeyCodeEntry{Qt::Key_At, '2'},
    KeyCodeEntry{Qt::Key_NumberSign, '3'},        KeyCodeEntry{Qt::Key_Dollar, '4'},
    KeyCodeEntry{Qt::Key_Percent, '5'},           KeyCodeEntry{Qt::Key_AsciiCircum, '6'},
    KeyCodeEntry{Qt::Key_Ampersand, '7'},         KeyCodeEntry{Qt::Key_ParenLeft, '9'},
    KeyCodeEntry{Qt::Key_ParenRight, '0'},        KeyCodeEntry{Qt::Key_Semicolon, 186},
    KeyCodeEntry{Qt::Key_Colon, 186},             KeyCodeEntry{Qt::Key_Equal, 187},
    KeyCodeEntry{Qt::Key_Plus, 187},              KeyCodeEntry{Qt::Key_Comma, 188},
    KeyCodeEntry{Qt::Key_Less, 188},              KeyCodeEntry{Qt::Key_Minus, 189},
    KeyCodeEntry{Qt::Key_Underscore, 189},        KeyCodeEntry{Qt::Key_Period, 190},
    KeyCodeEntry{Qt::Key_Greater, 190},           KeyCodeEntry{Qt::Key_Slash, 191},
    KeyCodeEntry{Qt::Key_Question, 191},          KeyCodeEntry{Qt::Key_QuoteLeft, 192},
    KeyCodeEntry{Qt::Key_AsciiTilde, 192},        KeyCodeEntry{Qt::Key_BracketLeft, 219},
    KeyCodeEntry{Qt::Key_BraceLeft, 219},         KeyCodeEntry{Qt::Key_Backslash, 220},
    KeyCodeEntry{Qt::Key_Bar, 220},               KeyCodeEntry{Qt::Key_BracketRight, 221},
    KeyCodeEntry{Qt::Key_BraceRight, 221},        KeyCodeEntry{Qt::Key_Apostrophe, 222},
    KeyCodeEntry{Qt::Key_QuoteDbl, 222},
};

// Keypad keys other than digits.
constexpr std::array kKeypadCodes{
    KeyCodeEntry{Qt::Key_Asterisk, 106}, KeyCodeEntry{Qt::Key_Plus, 107}, KeyCodeEntry{Qt::Key_Minus, 109},
    KeyCodeEntry{Qt::Key_Period, 110},   KeyCodeEntry{Qt::Key_Comma, 110}, KeyCodeEntry{Qt::Key_Slash, 111},
};

// The letter keys by their X keyboard scan code, for layouts whose letters
// are not Latin (Ctrl with the key of Z is still Ctrl+Z).
constexpr char kLettersByScanCode[] = "qwertyuiop____asdfghjkl_____zxcvbnm";
// The scan code of the table's first letter, 'q'. For example, scan code 38 gives index 38 - 24 =
// 14, which is 'a'; scan codes that land on '_' name no letter.
constexpr int kFirstLetterScanCode = 24;

// A linear scan. Returning 0 means "not in the table", so no table row may map a key to 0.
int lookup(const auto& table, int qtKey)
{
    for (const auto& entry : table)
        if (entry.qtKey == qtKey)
            return entry.code;
    return 0;
}

// The only keys keyPressEvent passes on to QTextEdit: each of them moves the caret and none
// changes the text.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Line breaks of any kind as the one break QTextCursor::insertText knows,
// in one pass over the text.
QString withParagraphBreaks(const QString& text)
{
    // The result can never be longer than the input, because a CR LF pair shrinks to one character
    // and every other character maps to one. The unused tail is cut off below; for example
    // "a\r\nb\rc" (6 characters) becomes "a\nb\nc" (5 characters).
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // The CR of a CR LF pair is dropped and the LF after it is copied as it is; a lone CR or
        // U+2028 becomes LF.
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        *out++ = ch == u'\r' || ch == QChar::LineSeparator ? QChar(u'\n') : ch;
    }
    result.truncate(out - result.constData());
    return result;
}

// Any other button gives 0.
int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int dropEffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return vbDropEffectCopy;
    case Qt::MoveAction: return vbDropEffectMove;
    case Qt::LinkAction: return 4;
    default: return vbDropEffectNone;
    }
}

// The inverse of dropEffectOf. The bits are tested in the order move, copy, then 4, so an effect
// with both the move and the copy bits set gives MoveAction.
Qt::DropAction dropActionOf(int effect)
{
    if (effect & vbDropEffectMove)
        return Qt::MoveAction;
    if (effect & vbDropEffectCopy)
        return Qt::CopyAction;
    if (effect & 4)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

bool isWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_';
}

// The first occurrence of text in within from `from` on; with wholeWord only
// one that no letter, digit or underscore touches. The ends of `within` bound
// a word (they are line breaks or the ends of the text).
int nextHit(const QString& within, const QString& text, int from, Qt::CaseSensitivity cs, bool wholeWord)
{
    // After a hit that touches a word character, the search restarts one past the hit, so
    // overlapping candidates are still tried. For example, "ab" as a whole word in "xab ab" is
    // rejected at 1 (the 'x' touches it) and found at 4.
    for (;;) {
        const auto hit = within.indexOf(text, from, cs);
        if (hit < 0)
            return -1;
        const auto end = hit + text.size();
        // The start and end of `within` count as boundaries, so a hit at index 0 or at the very
        // end can still be a whole word.
        const bool bounded = (hit == 0 || !isWordCharacter(within[hit - 1])) &&
                             (end >= within.size() || !isWordCharacter(within[end]));
        if (!wholeWord || bounded)
            return static_cast<int>(hit);
        from = static_cast<int>(hit) + 1;
    }
}

// Measured in document positions, so a line break counts once here; it is only used as the size
// hint for TextLayoutPause.
qsizetype selectionSpan(const QTextCursor& cursor)
{
    return cursor.selectionEnd() - cursor.selectionStart();
}

// Focus moves to a popup menu or to another application are no focus change
// of the editor.
bool countsAsFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

// The box edits itself only through keyPressEvent, insertTypedText and the Sel setters; paste,
// drop and the context menu insert nothing on their own.
RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    // The editor's undo recorder is the only history; nothing else may edit.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Tab must reach keyPressEvent, where insertedText turns it into a tab character, instead of
    // moving focus; with input methods off, typed text arrives as key presses.
    setTabChangesFocus(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Paragraphs run left to right. Left to find out for itself, the layout
    // reads every paragraph after an edit again to learn its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);

    // Every edit, whether from a cursor here or from elsewhere, changes the document, so Text()'s
    // cache is dropped on any change.
    connect(document(), &QTextDocument::contentsChange, this, [this] { textCacheValid_ = false; });
    connect(this, &QTextEdit::textChanged, this, &RichTextBox::Change);
    // Both signals can fire for one move; emitSelChangeIfMoved reports SelChange once per actual
    // change.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::emitSelChangeIfMoved);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::emitSelChangeIfMoved);
}

// ---- Coordinates ------------------------------------------------------------------

int RichTextBox::textLength() const
{
    // characterCount counts one separator per block, including a trailing one; the first -1 drops
    // that trailing separator, and each of the blockCount-1 separators then counts once more as CR
    // LF. For example, "ab"/"cd" in two blocks gives characterCount 6, so 6-1+1 = 6, which is the
    // length of "ab\r\ncd".
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// A block's first character counts one more position for every line break
// before it; a position inside a CR LF pair is the pair's start.
int RichTextBox::toDocument(int position) const
{
    position = std::clamp(position, 0, textLength());
    const QTextDocument* doc = document();
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        // This binary search finds the last block whose outer start (its position plus its block
        // number) is at most `position`. Rounding middle up lets low advance, so the loop ends.
        const int middle = (low + high + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= position)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    // The offset is clamped to the block's separator. In "ab\r\ncd", outer 3 (the LF) falls in
    // block 0 with offset min(3, 2) = 2, which is document 2; outer 4 is block 1's start, which is
    // document 3.
    const int offset = std::min(position - (block.position() + low), block.length() - 1);
    return block.position() + offset;
}

int RichTextBox::fromDocument(int position) const
{
    // One extra position is added for each block before the one that holds `position`; for
    // example, document 3 ('c' of "ab"/"cd") becomes 4.
    return position + document()->findBlock(position).blockNumber();
}

QString RichTextBox::Text() const
{
    // Rebuilt only after a contentsChange has cleared the flag; the blocks are joined with CR LF,
    // and textLength gives the exact size to reserve.
    if (!textCacheValid_) {
        textCache_.clear();
        textCache_.reserve(textLength());
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (block != document()->begin())
                textCache_ += QStringLiteral("\r\n");
            textCache_ += block.text();
        }
        textCacheValid_ = true;
    }
    return textCache_;
}

void RichTextBox::setText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    // The replacement text takes the format that the whole-document selection reports, so the new
    // text keeps the current font instead of the default one.
    const QTextCharFormat format = cursor.charFormat();
    {
        // The pause is sized by the larger of the removed and inserted text, because both have to
        // be laid out again.
        const TextLayoutPause pause(this, std::max<qsizetype>(text.size(), textLength()));
        cursor.insertText(withParagraphBreaks(text), format);
        // An empty insert leaves one empty block with no characters to carry the format, so the
        // block's character format keeps it instead.
        if (text.isEmpty())
            cursor.setBlockCharFormat(format);
        cursor.movePosition(QTextCursor::Start);
    }
    // This comes after the pause's scope, so layout has resumed before the caret is placed and
    // shown.
    setTextCursor(cursor);
    // setTextCursor takes the current format from the cursor, so for an empty text the kept format
    // is set again and typing uses it.
    if (text.isEmpty())
        setCurrentCharFormat(format);
}

int RichTextBox::SelStart() const
{
    return fromDocument(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocument(position));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    // Both ends are converted, so each CR LF inside the selection counts as two.
    return fromDocument(cursor.selectionEnd()) - fromDocument(cursor.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    // The start is kept and the selection runs forward; a negative length becomes 0. A pair cannot
    // be split: in "ab\r\ncd", start 0 with length 3 reaches document 2, so only "ab" is selected.
    cursor.setPosition(toDocument(fromDocument(start) + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    // selectedText marks block breaks with U+2029; they become CR LF, the same as in Text().
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void RichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    {
        const TextLayoutPause pause(this, std::max<qsizetype>(text.size(), selectionSpan(cursor)));
        // No format is given, so the inserted text takes the cursor's current character format.
        cursor.insertText(withParagraphBreaks(text));
    }
    setTextCursor(cursor);
}

QString RichTextBox::SelRTF() const
{
    const QTextCursor cursor = textCursor();
    // Each byte becomes one character, and setSelRTF's toLatin1 turns those characters back into
    // the same bytes.
    return QString::fromLatin1(rtf::toRtf(*document(), cursor.selectionStart(), cursor.selectionEnd()));
}

void RichTextBox::setSelRTF(const QString& text)
{
    QTextCursor cursor = textCursor();
    {
        const TextLayoutPause pause(this, std::max<qsizetype>(text.size(), selectionSpan(cursor)));
        // Only text that starts with "{\rtf" is parsed as RTF; an empty text only deletes the
        // selection, and anything else is inserted as plain text.
        if (text.startsWith(QStringLiteral("{\\rtf"))) {
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            rtf::insertRtf(cursor, text.toLatin1());
            cursor.endEditBlock();
        } else if (text.isEmpty()) {
            cursor.removeSelectedText();
        } else {
            cursor.insertText(withParagraphBreaks(text));
        }
    }
    setTextCursor(cursor);
}

// ---- Format ---------------------------------------------------------------------

RichTextBox::FormatBatch::FormatBatch(RichTextBox& box) : box_(box), outermost_(!box.formatBatch_)
{
    // Only the outermost batch creates the pending format; nested batches find it already there
    // and add to it.
    if (outermost_)
        box_.formatBatch_.emplace();
}

RichTextBox::FormatBatch::~FormatBatch()
{
    if (!outermost_)
        return;
    // The optional is emptied before the format is applied, so mergeSelFormat applies it directly
    // instead of merging it back into the batch.
    const QTextCharFormat format = *std::exchange(box_.formatBatch_, std::nullopt);
    // A batch in which no setter ran applies nothing and does no layout work.
    if (!format.properties().isEmpty())
        box_.mergeSelFormat(format);
}

void RichTextBox::mergeSelFormat(const QTextCharFormat& format)
{
    if (formatBatch_) {
        // While a batch is open, later setters override earlier ones for the same property, and
        // nothing is laid out yet.
        formatBatch_->merge(format);
        return;
    }
    const TextLayoutPause pause(this, selectionSpan(textCursor()));
    // This one call formats the selection, or only the caret's current format when nothing is
    // selected.
    mergeCurrentCharFormat(format);
}

namespace {

struct FontSubstitute {
    // The name as the editor knows it; it is matched case-insensitively in familiesFor.
    const char* name;
    // A comma-separated list that familiesFor splits into families, tried in order after the name.
    const char* substitutes;
};

// Windows fonts the editor names that Linux desktops seldom have: the look
// alike fonts tried after them (the fixed pitch of the editor font matters
// for the report's columns).
constexpr FontSubstitute kFontSubstitutes[] = {
    {"Lucida Console", "DejaVu Sans Mono,Liberation Mono,Noto Sans Mono,Monospace"},
    {"Courier New", "Liberation Mono,DejaVu Sans Mono,Monospace"},
    {"Arial", "Liberation Sans,DejaVu Sans"},
    {"Times New Roman", "Liberation Serif,DejaVu Serif"},
};

QStringList familiesFor(const QString& name)
{
    // The asked-for name always comes first, and the look-alike fonts only follow it.
    QStringList families{name};
    for (const FontSubstitute& substitute : kFontSubstitutes)
        if (name.compare(QLatin1String(substitute.name), Qt::CaseInsensitive) == 0)
            families += QString::fromLatin1(substitute.substitutes).split(u',');
    return families;
}

} // namespace

bool RichTextBox::drawsFont(const QString& name)
{
    // True for any name in the substitute table, whether or not it is installed; otherwise true
    // only when the font database lists the name.
    return familiesFor(name).size() > 1 || QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

void RichTextBox::setSelFontName(const QString& name)
{
    QTextCharFormat format;
    format.setFontFamilies(familiesFor(name));
    mergeSelFormat(format);
}

void RichTextBox::setSelFontSize(double points)
{
    // This rejects zero, negative values and NaN alike, since NaN > 0 is false.
    if (!(points > 0))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeSelFormat(format);
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat format;
    // Off sets the Normal weight explicitly, so it overrides bold and does not just leave the
    // property unset.
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelFormat(format);
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeSelFormat(format);
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mergeSelFormat(format);
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeSelFormat(format);
}

void RichTextBox::setSelColor(int colour)
{
    QTextCharFormat format;
    format.setForeground(colourFromNumber(colour));
    mergeSelFormat(format);
}

void RichTextBox::setRightMargin(int twips)
{
    // A margin of 0 wraps at the widget's width; any other value wraps at a fixed width in pixels,
    // at least 1. For example, 1440 twips at 96 dpi gives 96 pixels.
    rightMargin_ = twips;
    if (twips == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(std::max(1, twipsToPixels(twips, this)));
    }
}

int RichTextBox::BackColor() const
{
    // The background is the palette's Base role, as a colour number from numberFromColour.
    return numberFromColour(palette().color(QPalette::Base));
}

void RichTextBox::setBackColor(int colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colourFromNumber(colour));
    setPalette(colours);
}

// ---- Search, files, printing ------------------------------------------------------

// A text without line breaks is looked for line by line from the start's
// line on, so that a search costs the way to its hit, not the whole text:
// Replace All searches once per hit.
int RichTextBox::Find(const QString& text, int start, int options)
{
    // An empty text, or a start past the end, returns -1 and leaves the selection alone; a
    // negative start is searched from 0.
    if (text.isEmpty() || start > textLength())
        return -1;
    // Bit 4 of options makes the search case-sensitive and bit 2 makes it match whole words only.
    const Qt::CaseSensitivity cs = (options & 4) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = options & 2;
    const int from = std::max(start, 0);
    int hit = -1;
    if (text.contains(u'\r') || text.contains(u'\n')) {
        // A text with a line break can span blocks, so it is searched in the whole CR LF text,
        // where the hit is already an outer position.
        hit = nextHit(Text(), text, from, cs, wholeWord);
    } else {
        const int documentFrom = toDocument(from);
        QTextBlock block = document()->findBlock(documentFrom);
        // The first block is searched from the start's offset and each later block from its
        // beginning. Block text holds no breaks, so a hit never spans two blocks.
        for (int offset = documentFrom - block.position(); block.isValid() && hit < 0;
             block = block.next(), offset = 0) {
            const int inLine = nextHit(block.text(), text, offset, cs, wholeWord);
            if (inLine >= 0)
                hit = fromDocument(block.position() + inLine);
        }
    }
    if (hit >= 0) {
        setSelStart(hit);
        // The length is the searched text's own size, in outer positions.
        setSelLength(static_cast<int>(text.size()));
    }
    return hit;
}

SaveOutcome RichTextBox::SaveFile(const QString& path) const
{
    // The document is saved from 0 to characterCount()-1, which leaves out the trailing separator.
    return saveFileSafely(path, rtf::toRtf(*document(), 0, document()->characterCount() - 1));
}

void RichTextBox::SelPrint(QPrinter& printer) const
{
    const QTextCursor cursor = textCursor();
    // With no selection, the whole document is printed; otherwise the selection is copied into a
    // temporary document with the same default font.
    if (!cursor.hasSelection()) {
        document()->print(&printer);
        return;
    }
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(cursor.selection());
    selection.print(&printer);
}

// ---- Lines as laid out -------------------------------------------------------------

void RichTextBox::ensureLayout() const
{
    // Asking for the size makes the layout finish, so line counts and block rectangles are
    // current.
    document()->documentLayout()->documentSize();
}

int RichTextBox::lineCount() const
{
    ensureLayout();
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block with no layout, or with no lines, still counts as one line.
        count += std::max(1, layout ? layout->lineCount() : 1);
    }
    return count;
}

int RichTextBox::firstVisibleLine() const
{
    ensureLayout();
    const int top = verticalScrollBar()->value();
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        const int count = std::max(1, lines ? lines->lineCount() : 1);
        // Blocks that lie wholly above the scroll offset add all their lines. In the first block
        // that crosses it, the answer is the first line whose bottom lies below the offset.
        if (rect.bottom() <= top) {
            line += count;
            continue;
        }
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine textLine = lines->lineAt(i);
            if (rect.top() + textLine.y() + textLine.height() > top)
                return line + i;
        }
        return line;
    }
    // This is reached only when every block lies above the offset; the last line is returned.
    return std::max(0, line - 1);
}

// This needs a finished layout; scrollToLine calls ensureLayout first.
int RichTextBox::lineTop(int line) const
{
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int first = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const int count = std::max(1, lines ? lines->lineCount() : 1);
        if (line < first + count) {
            const QRectF rect = layout->blockBoundingRect(block);
            const int inBlock = line - first;
            const qreal y = lines && inBlock < lines->lineCount() ? lines->lineAt(inBlock).y() : 0;
            return qRound(rect.top() + y);
        }
        first += count;
    }
    // A line past the end scrolls to the bottom.
    return verticalScrollBar()->maximum();
}

void RichTextBox::scrollToLine(int line)
{
    ensureLayout();
    verticalScrollBar()->setValue(line <= 0 ? 0 : lineTop(line));
}

// ---- Clipboard and selection commands --------------------------------------------

void RichTextBox::copySelection() const
{
    if (!textCursor().hasSelection())
        return;
    // The clipboard takes ownership of the data. Plain text uses LF breaks, and the RTF goes
    // beside it as text/rtf.
    auto* data = new QMimeData;
    QString text = SelText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    data->setData(QStringLiteral("text/rtf"), SelRTF().toLatin1());
    QApplication::clipboard()->setMimeData(data);
}

void RichTextBox::selectAllText()
{
    setSelStart(0);
    setSelLength(textLength());
    setFocus();
}

void RichTextBox::selectAbove()
{
    const WaitCursor wait;
    const WindowUpdateLock lock(this);
    // The visible line is read before the selection changes, because setting the selection scrolls
    // to the caret. It is scrolled back afterwards, and the update lock hides the jump.
    const int line = firstVisibleLine();
    const int caret = SelStart();
    setSelStart(0);
    setSelLength(caret);
    scrollToLine(line);
    setFocus();
}

void RichTextBox::selectBelow()
{
    const WaitCursor wait;
    const WindowUpdateLock lock(this);
    const int line = firstVisibleLine();
    // The new selection runs from the end of the current selection to the end of the text.
    const int end = SelStart() + SelLength();
    setSelStart(end);
    setSelLength(textLength() - end);
    scrollToLine(line);
    setFocus();
}

// ---- Keys -----------------------------------------------------------------------------

int RichTextBox::keyCodeOf(const QKeyEvent& event)
{
    // The order matters: digits on the keypad get their own codes, and the keypad table is checked
    // before kKeyCodes because Plus, Minus, Period and Comma appear in both. For example, keypad
    // plus gives 107 and main plus gives 187.
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? vbKeyNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (keypad)
        if (const int code = lookup(kKeypadCodes, key))
            return code;
    if (key == Qt::Key_Asterisk)
        return '8';
    if (const int code = lookup(kKeyCodes, key))
        return code;
    // This is the last resort for keys that no table knows, such as a non-Latin letter. For
    // example, scan code 52 gives index 28, which is 'z', so the code is vbKeyA + 25.
    const int letter = static_cast<int>(event.nativeScanCode()) - kFirstLetterScanCode;
    // sizeof counts the terminating NUL, hence the -1.
    if (letter >= 0 && letter < static_cast<int>(sizeof kLettersByScanCode) - 1 &&
        kLettersByScanCode[letter] != '_')
        return kLettersByScanCode[letter] - 'a' + vbKeyA;
    return kOtherKey;
}

int RichTextBox::shiftStateOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftMask : 0) | (modifiers & Qt::ControlModifier ? CtrlMask : 0) |
           (modifiers & Qt::AltModifier ? AltMask : 0) | (modifiers & Qt::MetaModifier ? MetaMask : 0);
}

namespace {

// What a key puts into the text when the box applies it.
QString insertedText(const QKeyEvent& event, int shift)
{
    // A key with Ctrl, Alt or Meta inserts nothing; keyPressEvent ignores such keys anyway.
    if (shift & (CtrlMask | AltMask | MetaMask))
        return {};
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r\n");
    case Qt::Key_Tab:
        // Only Shift can be set here, so Shift+Tab inserts nothing.
        return shift ? QString() : QStringLiteral("\t");
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    const QString text = event.text();
    // Any non-printable character, such as the control characters that Backspace, Escape or Delete
    // carry, makes the key insert nothing.
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
    return printable ? text : QString();
}

} // namespace

bool RichTextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt keys stay with the menus (their access keys); an enabled menu
        // item runs its own key; every other key comes to the box.
        const bool menuKey = key->modifiers() & (Qt::AltModifier | Qt::MetaModifier);
        // KeypadModifier is dropped, so keypad keys match the same shortcuts as the main keys.
        const QKeySequence sequence(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Without a menuOwnsKey callback, only Alt and Meta combinations go to the menus.
        if (menuKey || (menuOwnsKey && menuOwnsKey(sequence)))
            event->ignore();
        else
            event->accept();
        // In both cases QTextEdit's own shortcut handling is skipped: an accepted key arrives as a
        // KeyPress, and an ignored one goes to the shortcut system.
        return true;
    }
    return QTextEdit::event(event);
}

void RichTextBox::keyPressEvent(QKeyEvent* event)
{
    int code = keyCodeOf(*event);
    const int shift = shiftStateOf(event->modifiers());
    // pendingKeyText_ holds what the key would insert while the KeyDown handlers run; whatever it
    // holds when they return is what is inserted.
    pendingKeyText_ = insertedText(*event, shift);
    emit KeyDown(code, shift);
    const QString text = std::exchange(pendingKeyText_, QString());
    // A code of 0 at this point swallows the key entirely.
    if (code == 0) {
        event->accept();
        return;
    }
    // Ignored keys go on to the parent widgets; the box itself applies no combination of these
    // keys.
    if (shift & (CtrlMask | AltMask | MetaMask)) {
        event->ignore();
        return;
    }
    if (!text.isEmpty()) {
        insertTypedText(text);
        event->accept();
        return;
    }
    // Only the caret keys reach the text control itself: every key that
    // changes the text is applied above, or by the recorder, or not at all.
    if (isNavigationKey(event->key())) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void RichTextBox::insertTypedText(const QString& text)
{
    QTextCursor cursor = textCursor();
    // Enter makes a new block, which is one separator here and two outer positions.
    if (text == QStringLiteral("\r\n"))
        cursor.insertBlock();
    else
        cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichTextBox::keyReleaseEvent(QKeyEvent* event)
{
    int code = keyCodeOf(*event);
    emit KeyUp(code, shiftStateOf(event->modifiers()));
    QTextEdit::keyReleaseEvent(event);
}

// ---- Mouse, focus, drops --------------------------------------------------------------

void RichTextBox::mousePressEvent(QMouseEvent* event)
{
    // Coordinates go out in twips, and the y coordinate uses the vertical dpi.
    const QPointF at = event->position();
    emit MouseDown(mouseButtonCode(event->button()), shiftStateOf(event->modifiers()),
                   static_cast<float>(pixelsToTwips(qRound(at.x()), this)),
                   static_cast<float>(pixelsToTwips(qRound(at.y()), this, Qt::Vertical)));
    // The middle button is reported but then swallowed, so it neither pastes nor moves the caret.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    // A press inside the selection would start dragging the text away; the
    // editor moves no text by dragging, so the press just places the caret.
    if (event->button() == Qt::LeftButton && textCursor().hasSelection()) {
        // This is a document position, and both ends of the selection count as inside it.
        const int at_ = cursorForPosition(event->position().toPoint()).position();
        const QTextCursor cursor = textCursor();
        if (at_ >= cursor.selectionStart() && at_ <= cursor.selectionEnd()) {
            QTextCursor caret = cursor;
            caret.setPosition(at_);
            setTextCursor(caret);
        }
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is passed on first, so MouseUp handlers see the selection that the release left.
    if (event->button() != Qt::MiddleButton)
        QTextEdit::mouseReleaseEvent(event);
    const QPointF at = event->position();
    emit MouseUp(mouseButtonCode(event->button()), shiftStateOf(event->modifiers()),
                 static_cast<float>(pixelsToTwips(qRound(at.x()), this)),
                 static_cast<float>(pixelsToTwips(qRound(at.y()), this, Qt::Vertical)));
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichTextBox::focusInEvent(QFocusEvent* event)
{
    // The base class runs first, so the box already has focus when GotFocus is sent.
    QTextEdit::focusInEvent(event);
    if (countsAsFocusChange(event->reason()))
        emit GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (countsAsFocusChange(event->reason()))
        emit LostFocus();
}

void RichTextBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag is accepted, so that each drop reaches dropEvent; the handlers of OLEDragDrop
    // decide the outcome through the effect.
    event->acceptProposedAction();
}

void RichTextBox::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void RichTextBox::dropEvent(QDropEvent* event)
{
    // The effect starts from the proposed action and is read again after the signal: None ignores
    // the drop, and anything else sets the drop action from its bits.
    int effect = dropEffectOf(event->proposedAction());
    const QPointF at = event->position();
    emit OLEDragDrop(event->mimeData(), effect, mouseButtonCode(Qt::LeftButton),
                     shiftStateOf(event->modifiers()), static_cast<float>(pixelsToTwips(qRound(at.x()), this)),
                     static_cast<float>(pixelsToTwips(qRound(at.y()), this, Qt::Vertical)));
    if (effect == vbDropEffectNone) {
        event->ignore();
        return;
    }
    event->setDropAction(dropActionOf(effect));
    event->accept();
}

bool RichTextBox::canInsertFromMimeData(const QMimeData*) const
{
    // Paste and drop go through these, so the box never inserts clipboard or dragged data on its
    // own.
    return false;
}

void RichTextBox::insertFromMimeData(const QMimeData*) {}

void RichTextBox::emitSelChangeIfMoved()
{
    const QTextCursor cursor = textCursor();
    // The positions are document positions; SelChange is sent only when the anchor or the caret
    // has really moved.
    if (cursor.anchor() == lastAnchor_ && cursor.position() == lastPosition_)
        return;
    lastAnchor_ = cursor.anchor();
    lastPosition_ = cursor.position();
    emit SelChange();
}

// ---- Layout pause, window lock, wait cursor, units -----------------------------------------

// A document without a page size is not laid out; giving the size back starts
// the layout of the whole text, which lays out what is visible first.
TextLayoutPause::TextLayoutPause(QTextEdit* box, qsizetype editedCharacters)
{
    QTextDocument* document = box->document();
    const QSizeF paused(0, 0);
    // Edits shorter than kLongEdit are laid out at once. A document that is already paused, for
    // example by an outer pause, is left to the pause that paused it.
    if (editedCharacters < kLongEdit || document->pageSize() == paused)
        return;
    document_ = document;
    pageSize_ = document->pageSize();
    document->setPageSize(paused);
}

TextLayoutPause::~TextLayoutPause()
{
    // Only the instance that paused the document restores its page size.
    if (document_)
        document_->setPageSize(pageSize_);
}


namespace {
// The depth is kept as a property of the top-level window, so locks taken from different widgets
// of one window nest.
constexpr char kLockDepth[] = "pellidorUpdateLockDepth";
}

WindowUpdateLock::WindowUpdateLock(QWidget* widget) : window_(widget ? widget->window() : nullptr)
{
    if (!window_)
        return;
    const int depth = window_->property(kLockDepth).toInt() + 1;
    window_->setProperty(kLockDepth, depth);
    // Only the first lock turns updates off, and only the last unlock turns them back on; the
    // depth never goes below 0.
    if (depth == 1)
        window_->setUpdatesEnabled(false);
}

WindowUpdateLock::~WindowUpdateLock()
{
    if (!window_)
        return;
    const int depth = window_->property(kLockDepth).toInt() - 1;
    window_->setProperty(kLockDepth, std::max(depth, 0));
    if (depth <= 0)
        window_->setUpdatesEnabled(true);
}

WaitCursor::WaitCursor()
{
    // Override cursors stack, and each destructor pops exactly the one that its constructor
    // pushed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

namespace {
double dotsPerInch(const QWidget* widget, Qt::Orientation orientation)
{
    // With no widget, the primary screen is used; with no screen at all, 96 dpi is assumed.
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    return orientation == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}
} // namespace

int twipsToPixels(double twips, const QWidget* widget, Qt::Orientation orientation)
{
    // A twip is 1/1440 inch; for example, 720 twips at 96 dpi is 48 pixels.
    return qRound(twips * dotsPerInch(widget, orientation) / 1440.0);
}

double pixelsToTwips(int pixels, const QWidget* widget, Qt::Orientation orientation)
{
    // The inverse of twipsToPixels, left unrounded as a double.
    return pixels * 1440.0 / dotsPerInch(widget, orientation);
}

QColor colourFromNumber(int colour)
{
    // The low byte is red, the next byte green and the third blue; higher bits are ignored. For
    // example, 0x0000FF is pure red.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int numberFromColour(const QColor& colour)
{
    // The inverse of colourFromNumber; alpha is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace pellidor
