// The editor's text box: positions with CR LF as two, line breaks of any
// kind, search, rich text in and out, and no edit that bypasses its events.
#include "editorfixtures.h"
#include "richtextbox.h"
#include "rtf.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::testsupport;

namespace {

// Returns the format of the character at documentPosition, counted in the QTextDocument's own
// positions. A cursor's charFormat is that of the character just before it, so the cursor is put
// one position past.
QTextCharFormat formatAt(const RichTextBox& box, int documentPosition)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(documentPosition + 1);
    return cursor.charFormat();
}

} // namespace

TEST(TextBox, TwoLinesCountTheirBreakAsTwo)
{
    RichTextBox box;
    box.setText("a");
    // Inserting the break at 1 after a gives a, CR, LF, b, four positions, so the pair takes 1 and
    // 2, and 3 is b.
    box.setSelStart(1);
    box.setSelText("\r\nb");
    EXPECT_EQ(box.Text(), "a\r\nb");
    EXPECT_EQ(box.textLength(), 4);
    box.setSelStart(3);
    EXPECT_EQ(box.SelStart(), 3);
    box.setSelLength(1);
    EXPECT_EQ(box.SelText(), "b");
}

TEST(TextBox, EveryKindOfLineBreakIsOneBreak)
{
    // Every lone CR or LF must read back as one CR LF pair, so a\r\rb holds two breaks, and
    // a\n\r\nb holds an LF and then a pair, also two.
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"a\r\nb", "a\r\nb"},       {"a\nb", "a\r\nb"},          {"a\rb", "a\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},   {"a\n\r\nb", "a\r\n\r\nb"}, {"\r\n", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        RichTextBox box;
        box.setText(c.written);
        EXPECT_EQ(box.Text(), c.read);
        // The length counts the CR LF form that is read back, not what was written: a\nb reads as
        // four.
        EXPECT_EQ(box.textLength(), QString(c.read).size());
    }
}

TEST(TextBox, PositionsAndSelectionsAcrossLineBreaks)
{
    RichTextBox box;
    box.setText("ab\r\ncd\r\n\r\nef");
    struct Case {
        int start, length;
        int readStart, readLength;
        const char* selected;
    };
    // The text has 12 positions. A start of 3 falls between CR and LF and moves back to 2. A
    // length past the end is cut, so 10+5 gives 2 and 0+99 gives 12. A start of 12 selects
    // nothing.
    const Case cases[] = {
        {0, 4, 0, 4, "ab\r\n"},   {2, 2, 2, 2, "\r\n"},     {3, 0, 2, 0, ""},  // inside a pair: its start
        {3, 2, 2, 2, "\r\n"},     {4, 2, 4, 2, "cd"},       {6, 4, 6, 4, "\r\n\r\n"},
        {10, 5, 10, 2, "ef"},     {0, 99, 0, 12, "ab\r\ncd\r\n\r\nef"}, {12, 1, 12, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
        box.setSelStart(c.start);
        box.setSelLength(c.length);
        EXPECT_EQ(box.SelStart(), c.readStart);
        EXPECT_EQ(box.SelLength(), c.readLength);
        EXPECT_EQ(box.SelText(), c.selected);
    }
}

TEST(TextBox, SelTextReplacesTheSelectionAndSuccessiveWritesAppend)
{
    RichTextBox box;
    box.setText("hello world");
    box.setSelStart(6);
    box.setSelLength(5);
    box.setSelText("there");
    EXPECT_EQ(box.Text(), "hello there");
    box.setSelText("\r\nline 1\r\n");
    box.setSelText("line 2\r\n");
    EXPECT_EQ(box.Text(), "hello there\r\nline 1\r\nline 2\r\n");
    EXPECT_EQ(box.SelStart(), box.textLength());
}

TEST(TextBox, FindSearchesForwardInTheEditorsPositions)
{
    RichTextBox box;
    box.setText("Steel\r\nsteel beam\r\nsteelwork");
    struct Case {
        const char* text;
        int start, options, hit;
    };
    // Positions: Steel 0-4, a break at 5-6, steel 7, beam 13, a break at 17-18, steelwork 19-27,
    // length 28. Options 4 skips Steel at 0 and finds 7. Options 2 from 8 refuses steelwork's
    // start, which options 0 finds at 19. Starts of 5 or 6, inside the break, still find 7.
    const Case cases[] = {
        {"steel", 0, 0, 0},    {"steel", 1, 0, 7},  {"steel", 0, 4, 7},  {"steel", 8, 0, 19},
        {"steel", 8, 2, -1},   {"beam", 0, 2, 13},  {"\r\nsteel", 0, 0, 5}, {"iron", 0, 0, -1},
        {"", 0, 0, -1},        {"steel", 99, 0, -1},
        // from inside a line break, whole words at the ends of lines, a start at the end
        {"steel", 5, 0, 7},    {"steel", 6, 0, 7},  {"beam", 0, 6, 13},  {"work", 0, 2, -1},
        {"steelwork", 0, 2, 19}, {"Steel", 1, 4, -1}, {"steel", 28, 0, -1}, {"beam\r\n", 9, 0, 13},
        {"k", 27, 0, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.start << " options " << c.options);
        EXPECT_EQ(box.Find(c.text, c.start, c.options), c.hit);
        // A hit must also select exactly the text found. The comparison ignores case because Steel
        // is matched by steel.
        if (c.hit >= 0) {
            EXPECT_EQ(box.SelStart(), c.hit);
            EXPECT_EQ(box.SelText().toLower(), QString(c.text).toLower());
        }
    }
}

TEST(TextBox, RichTextKeepsCyrillicBoldAndColour)
{
    RichTextBox source;
    // The braces, backslash and tab are characters rich text must escape, and the Cyrillic letters
    // need a code page.
    source.setText(QString::fromUtf8("Ферма {1}\\\r\nпояс\tверх"));
    QTextCursor cursor(source.document());
    cursor.setPosition(0);
    // Document positions 0 to 5 cover the five letters of Ферма, which become bold dark red.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    cursor.mergeCharFormat(bold);

    source.setSelStart(0);
    source.setSelLength(source.textLength());
    const QString rtf = source.SelRTF();
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("\\ansicpg1251"));
    // Every character of the output must be below 128, so the Cyrillic letters have to come out as
    // escapes.
    for (const QChar ch : rtf)
        EXPECT_LT(ch.unicode(), 128) << "RTF is 7-bit text";

    RichTextBox target;
    target.setText("[]");
    target.setSelStart(1);
    // The rich text goes in between the brackets, at 1.
    target.setSelRTF(rtf);
    EXPECT_EQ(target.Text(), QString::fromUtf8("[Ферма {1}\\\r\nпояс\tверх]"));
    EXPECT_EQ(target.SelStart(), target.textLength() - 1) << "caret after the inserted text";
    // In the target document, position 1 is Ф, the first bolded letter. Position 7 is the opening
    // brace after Ферма and the space, which was never bolded.
    const QTextCharFormat first = formatAt(target, 1);
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    EXPECT_EQ(first.foreground().color(), QColor(200, 0, 0));
    EXPECT_NE(formatAt(target, 7).fontWeight(), QFont::Bold);
}

TEST(TextBox, SelRtfTakesPlainTextAsItStandsAndEmptyTextDeletes)
{
    RichTextBox box;
    box.setText("abcd");
    box.setSelStart(1);
    box.setSelLength(2);
    // Text that is not rich text goes in plainly over bc, and its lone LF reads back as CR LF.
    box.setSelRTF("x\ny");
    EXPECT_EQ(box.Text(), "ax\r\nyd");
    box.setSelStart(0);
    box.setSelLength(2);
    // An empty rich text removes the selected ax and inserts nothing.
    box.setSelRTF("");
    EXPECT_EQ(box.Text(), "\r\nyd");
}

TEST(TextBox, RichTextFilesRoundTrip)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("report.rtf");
    RichTextBox box;
    box.setText(QString::fromUtf8("Отчет\r\nline 2"));
    ASSERT_TRUE(box.SaveFile(path));
    // The saved file is read back with the rtf reader. Its text, inserted into an empty box, must
    // give the same CR LF text.
    const rtf::FileText read = rtf::readRtfFile(path);
    ASSERT_TRUE(read);
    RichTextBox other;
    other.setSelText(read.text);
    EXPECT_EQ(other.Text(), box.Text());
}

TEST(TextBox, ColourNumbersHaveRedInTheLowestByte)
{
    // Red sits in the low byte and blue in the high one: 255 is red, 0xFF0000 is blue, and RGB 1,
    // 2, 3 gives 0x030201.
    EXPECT_EQ(colourFromNumber(255), QColor(255, 0, 0));
    EXPECT_EQ(colourFromNumber(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(numberFromColour(QColor(1, 2, 3)), 0x030201);
    RichTextBox box;
    // 16777215 is 0xFFFFFF, all three bytes at 255, and it must come back unchanged.
    box.setBackColor(16777215);
    EXPECT_EQ(box.BackColor(), 16777215);
}

TEST(TextBox, LinesAsLaidOut)
{
    RichTextBox box;
    // An empty box still has one line.
    EXPECT_EQ(box.lineCount(), 1);
    box.setText("a\r\nb");
    EXPECT_EQ(box.lineCount(), 2);
}

// Edits of a long text hold its layout back until they are done: the text,
// its formatting and its lines come out as from short edits.
TEST(TextBox, LongEditsComeOutAsShortOnes)
{
    // The thousand numbered lines are joined with CR LF, so the text reaches
    // TextLayoutPause::kLongEdit and takes the long-edit path.
    constexpr int kLines = 1000;
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << QString::fromUtf8("строка %1 длинного отчета").arg(i);
    const QString text = lines.join("\r\n");
    ASSERT_GE(text.size(), TextLayoutPause::kLongEdit);

    RichTextBox box;
    box.setRightMargin(1440 * 100); // no line wraps
    const QSizeF page = box.document()->pageSize();
    // The page size must be set before the edit and must survive it unchanged.
    ASSERT_NE(page, QSizeF(0, 0));
    box.setText(text);
    EXPECT_EQ(box.document()->pageSize(), page);
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.lineCount(), kLines);

    box.setSelStart(0);
    box.setSelLength(box.textLength());
    {
        // The batch groups the four selection changes. Italic switched on and then off must leave
        // no italic.
        const RichTextBox::FormatBatch batch(box);
        box.setSelBold(true);
        box.setSelFontSize(14);
        box.setSelItalic(true);
        box.setSelItalic(false);
    }
    const QString rich = box.SelRTF();
    // An empty rich text clears the whole selection. The saved rich text must then bring back the
    // text, the lines and the formatting.
    box.setSelRTF(QString());
    EXPECT_EQ(box.textLength(), 0);
    box.setSelRTF(rich);
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.lineCount(), kLines);
    EXPECT_EQ(box.document()->pageSize(), page);
    // The samples are the start, about the middle and near the document's end; characterCount
    // includes the final paragraph separator.
    for (const int at : {0, int(text.size()) / 2, box.document()->characterCount() - 3}) {
        SCOPED_TRACE(at);
        const QTextCharFormat format = formatAt(box, at);
        EXPECT_EQ(format.fontWeight(), QFont::Bold);
        EXPECT_EQ(format.fontPointSize(), 14);
        EXPECT_FALSE(format.fontItalic());
    }
}

// ---- Nothing edits behind the box's events --------------------------------------

TEST(TextBox, KeysInsertOnlyWhatTheyType)
{
    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    // Alt with a letter, Escape, F5 and Insert must leave the text alone, even when the key event
    // carries text.
    key(&box, Qt::Key_X, Qt::AltModifier, "x");
    key(&box, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    key(&box, Qt::Key_F5);
    key(&box, Qt::Key_Insert);
    EXPECT_EQ(box.Text(), "ab");
    // Shift+Return must give a CR LF break, never a Unicode line separator, and the raw-text count
    // checks this.
    key(&box, Qt::Key_Return, Qt::ShiftModifier, "\r");
    key(&box, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(box.Text(), "a\r\n\tb");
    EXPECT_EQ(box.document()->toRawText().count(QChar::LineSeparator), 0);
}

TEST(TextBox, KeyDownCanKeepAKeyFromTheBox)
{
    RichTextBox box;
    // The handler gets the key code by reference, and setting it to 0 keeps the key out. A
    // lowercase q arrives with the code 'Q', so it is dropped and aa remains.
    QObject::connect(&box, &RichTextBox::KeyDown, [](int& code, int) {
        if (code == 'Q')
            code = 0;
    });
    type(&box, "aqa");
    EXPECT_EQ(box.Text(), "aa");
}

TEST(TextBox, KeyCodesAndModifierStates)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code, shift;
    };
    // Keypad 5 gives 101 and top-row 5 gives 53. Shift+% also gives 53, the key's code rather than
    // the character's. The shift states add Shift 1, Control 2 and Alt 4, so Control+Shift is 3.
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 90, 2},
        {Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, 45, 3},
        {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_5, Qt::NoModifier, 53, 0},
        {Qt::Key_Percent, Qt::ShiftModifier, 53, 1},
        {Qt::Key_Delete, Qt::AltModifier, 46, 4},
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(RichTextBox::keyCodeOf(event), c.code) << c.key;
        // The keypad flag is masked off before the state is read, so keypad 5 counts as no
        // modifier.
        EXPECT_EQ(RichTextBox::shiftStateOf(event.modifiers() & ~Qt::KeypadModifier), c.shift) << c.key;
    }
}

namespace {
// Makes the protected dropEvent callable, so a drop can be delivered directly.
struct DropTarget : RichTextBox {
    using RichTextBox::dropEvent;
};
} // namespace

TEST(TextBox, MiddleClickAndDroppedTextInsertNothing)
{
    DropTarget box;
    box.resize(300, 200);
    box.setText("abc");
    QApplication::clipboard()->setText("pasted");
    // A middle click, with text waiting on the clipboard, must insert nothing.
    QTest::mouseClick(box.viewport(), Qt::MiddleButton, {}, QPoint(5, 5));

    int effectSeen = -1;
    // The handler stores the effect it was given. Any value other than -1 proves that OLEDragDrop
    // was raised.
    QObject::connect(&box, &RichTextBox::OLEDragDrop,
                     [&](const QMimeData*, int& effect, int, int, float, float) { effectSeen = effect; });
    QMimeData data;
    data.setText("dropped");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    box.dropEvent(&drop);
    EXPECT_NE(effectSeen, -1);
    // The event is raised, yet the dropped text never reaches the box.
    EXPECT_EQ(box.Text(), "abc");
}
