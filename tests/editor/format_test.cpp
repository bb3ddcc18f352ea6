// The Format menu and the File menu's Properties, Page Setup and Print: the
// font command's rounding and its "nothing changed, nothing written" rule,
// the background colour, word wrap, the statistics, and printing a partial
// selection to a PDF file read back as text.
#include "cmndlg.h"
#include "dialog_answers.h"
#include "editor.h"
#include "editorfixtures.h"
#include "filebytes.h"
#include "messages.h"
#include "namedcontrol.h"
#include "numtext.h"
#include "pdf_text.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

using namespace pellidor;
using namespace pellidor::testsupport;

namespace {

// Tests the report editor's Format and File commands by driving the real menu handlers. Each modal
// dialog they open is answered by a script in the runner, and each message box is recorded instead
// of shown. The results are then read back from the stored settings, the text box's formats, caret
// and scroll position, and the text of printed PDF files. The fixture's constructor resets the
// editor's command line and file-dialog parameters, then puts in a desktop-properties hook that
// records each path it is asked about. The destructor unloads the editor and puts the desktop's
// own hook back. loadReport must run before formatAt, lastCharacter or any use of rtf, because it
// is what sets rtf.
class FormatCommands : public testing::Test {
protected:
    FormatCommands()
    {
        // Both the command line and the file-dialog parameters are set outside the fixture, so
        // they are reset here to keep one test's values out of the next.
        setEditorCommandLine(QString());
        CmnDlgParams = FileDialogParams{};
        // desktopAnswers is read on each call, not captured once, so a test can set it to false
        // partway through to make the editor fall back to its own properties window.
        setDesktopFileProperties([this](const QString& path) {
            desktopAsked << path;
            return desktopAnswers;
        });
    }
    ~FormatCommands() override
    {
        // Putting the desktop's hook back drops the lambda that captures this fixture before the
        // fixture is destroyed.
        unloadReportEditor();
        setDesktopFileProperties(showDesktopFileProperties);
    }

    // The editor holding the report, first painted; `rtf` is its text box.
    frmOtchetMain& loadReport(const QString& report)
    {
        frmOtchetMain& editor = loadReportEditor();
        rtf = control<RichTextBox>(editor, "RTF");
        editor.Undo->InsertText(report, true);
        editor.Form_Paint();
        return editor;
    }

    // The default lets a key that was never written be told apart from one written with an empty
    // value.
    static QString stored(const char* key) { return editorsettings::text(key, "<missing>"); }

    // The format of the character at a position of the document (a line
    // break counting one).
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(rtf->document());
        // A cursor's charFormat is the format of the character just before it, so reading position
        // p needs the cursor at p + 1: formatAt(0) puts the cursor at 1 and reads the first
        // character.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // characterCount includes the document's closing paragraph separator, so for "ab" it is 3 and
    // this gives 1, the index of "b".
    int lastCharacter() const { return rtf->document()->characterCount() - 2; }

    // Answers the font dialog by typing a size into it.
    void answerFontSize(const QString& size)
    {
        // The size is captured by value because the script runs later, when the editor opens the
        // font dialog.
        runner.script = [size](QDialog& dialog) {
            test::FontDialogControls(dialog).size->setEditText(size);
            return QDialog::Accepted;
        };
    }

    TemporarySettings settings;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    QStringList desktopAsked;
    bool desktopAnswers = true;
    RichTextBox* rtf = nullptr;
};

// ---- Font -----------------------------------------------------------------------------------

TEST_F(FormatCommands, FontSizesAreStoredInWholePointsHalvesToEven)
{
    // Sizes are rounded to whole points, with halves going to the even neighbour: 10.5 becomes 10
    // and 11.5 becomes 12, while 14 is kept.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"10.5", "10"}, {"11.5", "12"}, {"14", "14"}};
    frmOtchetMain& editor = loadReport("report line\r\nsecond line");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answerFontSize(c.typed);
        editor.mnuFormatFont_Click();
        EXPECT_EQ(stored("FontSize"), c.stored);
        EXPECT_EQ(formatAt(0).fontPointSize(), QString(c.stored).toDouble());
        // Position 20 lies in "second line", since "report line" takes positions 0 to 10 and the
        // break counts as one; this checks that the size reaches past the first line.
        EXPECT_EQ(formatAt(20).fontPointSize(), QString(c.stored).toDouble()) << "the whole text";
    }
    // Only the size was typed, so the other keys show what the dialog stores by default.
    EXPECT_EQ(stored("Fontname"), "Lucida Console");
    EXPECT_EQ(stored("Bold"), "False");
    EXPECT_EQ(stored("Color"), "0");
}

TEST_F(FormatCommands, AnUnchangedOrCancelledFontWritesAndReformatsNothing)
{
    frmOtchetMain& editor = loadReport("report line");
    rtf->setSelStart(0);
    rtf->setSelLength(6);
    // "report" (positions 0 to 5) becomes bold, so formatAt(0) falls inside the bold run and
    // formatAt(8), inside "line", falls outside it.
    rtf->setSelBold(true); // a run of another format stays as it is
    rtf->setSelStart(3);
    // Confirming the dialog without a change and cancelling it must both leave everything alone:
    // no settings key, the bold run intact, the caret at 3, no change flag and no undo step.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "confirmed as it was" : "cancelled");
        runner.script = [accepted](QDialog&) { return accepted ? QDialog::Accepted : QDialog::Rejected; };
        editor.mnuFormatFont_Click();
        // This confirms the font dialog was really shown, so the nothing-written checks that
        // follow are not passing only because nothing ran.
        EXPECT_EQ(runner.shownWindows.back(), kFontDialogName);
        for (const char* key : {"Fontname", "FontSize", "Bold", "Italic", "StrikeThru", "Underline", "Color"})
            EXPECT_EQ(stored(key), "<missing>") << key;
        EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
        EXPECT_NE(formatAt(8).fontWeight(), QFont::Bold);
        EXPECT_EQ(rtf->SelStart(), 3);
        EXPECT_FALSE(DocChanged);
        EXPECT_FALSE(editor.Undo->canUndo());
    }
}

TEST_F(FormatCommands, AFontChangeLeavesTheCaretAtTheSelectionAndTheChangedFlagAsItWas)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    frmOtchetMain& editor = loadReport(lines.join("\r\n"));
    editor.resize(500, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The unchanged pass runs first, on the untouched document; the typed "x" then makes the
    // second pass start from a changed one.
    for (const bool changedBefore : {false, true}) {
        SCOPED_TRACE(changedBefore ? "changed document" : "unchanged document");
        if (changedBefore)
            type(rtf, "x");
        ASSERT_EQ(DocChanged, changedBefore);
        const int steps = editor.Undo->UndoCount();
        rtf->scrollToLine(50);
        const int top = rtf->firstVisibleLine();
        // The view is scrolled well away from the top, so an unchanged first visible line proves
        // the view did not jump to the top or to the caret.
        ASSERT_GT(top, 20);
        rtf->setSelStart(500);
        rtf->setSelLength(40);
        runner.script = [](QDialog& dialog) {
            const test::FontDialogControls controls(dialog);
            // Toggling underline, rather than setting it, makes the choice differ from the current
            // font on both passes, so the font is really applied each time.
            controls.underline->setChecked(!controls.underline->isChecked());
            return QDialog::Accepted;
        };
        editor.mnuFormatFont_Click();
        EXPECT_EQ(rtf->SelStart(), 500);
        EXPECT_EQ(rtf->SelLength(), 0);
        EXPECT_EQ(rtf->firstVisibleLine(), top);
        EXPECT_EQ(DocChanged, changedBefore);
        EXPECT_EQ(editor.Undo->UndoCount(), steps) << "no undo step";
        // Undo recording must resume after the reformat: something can be undone only if the typed
        // "x" exists.
        EXPECT_EQ(editor.Undo->canUndo(), changedBefore) << "recording again";
        // Comparing with the stored value keeps the check right whichever way the toggle went on
        // this pass.
        EXPECT_EQ(formatAt(0).fontUnderline(), stored("Underline") == "True");
        EXPECT_EQ(formatAt(lastCharacter()).fontUnderline(), stored("Underline") == "True");
    }
}

// ---- The view across changes of the layout -------------------------------------------------------

// A long report whose section lines wrap in the editor's window.
QString longReport()
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << (i % 3 == 0 ? QStringLiteral("Section %1: ").arg(i) + QString("word ").repeated(40)
                             : QStringLiteral("line %1").arg(i));
    return lines.join("\r\n");
}

// Pairs a name for the trace with an action that may script whichever dialog the change opens.
struct LayoutChange {
    const char* name;
    std::function<void(ScriptedModalRunner&, frmOtchetMain&)> run;
};

// The four changes run in turn by each view test: a larger and a smaller font, word wrap turned
// off (the editor starts with it on), and a yellow background.
const LayoutChange kLayoutChanges[] = {
    {"larger font",
     [](ScriptedModalRunner& runner, frmOtchetMain& editor) {
         runner.script = [](QDialog& dialog) {
             test::FontDialogControls(dialog).size->setEditText("16");
             return QDialog::Accepted;
         };
         editor.mnuFormatFont_Click();
     }},
    {"smaller font",
     [](ScriptedModalRunner& runner, frmOtchetMain& editor) {
         runner.script = [](QDialog& dialog) {
             test::FontDialogControls(dialog).size->setEditText("6");
             return QDialog::Accepted;
         };
         editor.mnuFormatFont_Click();
     }},
    {"wordwrap off", [](ScriptedModalRunner&, frmOtchetMain& editor) { editor.mnuFormatWordwrap_Click(); }},
    {"backcolor",
     [](ScriptedModalRunner& runner, frmOtchetMain& editor) {
         runner.script = [](QDialog& dialog) { return test::chooseColor(dialog, Qt::yellow); };
         editor.mnuFormatBackcolor_Click();
     }},
};

class ViewAcrossLayoutChanges : public FormatCommands {
protected:
    frmOtchetMain& showLongReport()
    {
        frmOtchetMain& editor = loadReport(longReport());
        editor.resize(500, 300);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        return editor;
    }
    // cursorRect is in viewport coordinates, so the caret is visible when its rectangle lies
    // inside the viewport's rectangle.
    bool caretInView() const { return rtf->viewport()->rect().contains(rtf->cursorRect()); }
    // The report line in the view's top row of pixels.
    int topLine() const
    {
        // The scroll bar's value is the document's pixel offset at the view's top; adding half a
        // pixel aims inside the first row, and FuzzyHit returns the nearest position even between
        // lines.
        const QPointF topRow(0, rtf->verticalScrollBar()->value() + 0.5);
        const int position = rtf->document()->documentLayout()->hitTest(topRow, Qt::FuzzyHit);
        // Each report line is one block, so the block number is the line number.
        return rtf->document()->findBlock(position).blockNumber();
    }
};

TEST_F(ViewAcrossLayoutChanges, TheCaretAtTheEndStaysInView)
{
    for (const LayoutChange& change : kLayoutChanges) {
        SCOPED_TRACE(change.name);
        frmOtchetMain& editor = showLongReport();
        rtf->setSelStart(rtf->textLength());
        ASSERT_TRUE(caretInView());
        // A top line past 250 of 300 shows the view had already scrolled to the end before the
        // change.
        ASSERT_GT(topLine(), 250);
        change.run(runner, editor);
        EXPECT_EQ(rtf->SelStart(), rtf->textLength());
        EXPECT_TRUE(caretInView()) << "top line " << topLine();
        // The editor is unloaded after each change so the next one starts from a freshly loaded
        // and shown report.
        unloadReportEditor();
    }
}

TEST_F(ViewAcrossLayoutChanges, TheFirstVisibleLineStaysWithTheCaretOutOfView)
{
    for (const LayoutChange& change : kLayoutChanges) {
        SCOPED_TRACE(change.name);
        frmOtchetMain& editor = showLongReport();
        rtf->setSelStart(0);
        QScrollBar* bar = rtf->verticalScrollBar();
        // Half the scroll range puts the view mid-report while the caret stays at 0, above the
        // view.
        bar->setValue(bar->maximum() / 2);
        const int top = topLine();
        ASSERT_GT(top, 100);
        ASSERT_FALSE(caretInView());
        change.run(runner, editor);
        EXPECT_EQ(topLine(), top);
        EXPECT_EQ(rtf->SelStart(), 0);
        unloadReportEditor();
    }
}

// ---- Backcolor and Wordwrap -----------------------------------------------------------------

TEST_F(FormatCommands, BackcolorCancelledChangesNothingAndBlackIsStoredAsZero)
{
    frmOtchetMain& editor = loadReport("report");
    // No script is set yet, and the test treats this first call as a cancel: the background stays
    // white and nothing is written.
    editor.mnuFormatBackcolor_Click();
    EXPECT_EQ(rtf->BackColor(), 0xFFFFFF);
    EXPECT_EQ(stored("Backcolor"), "<missing>");

    runner.script = [](QDialog& dialog) { return test::chooseColor(dialog, Qt::black); };
    editor.mnuFormatBackcolor_Click();
    EXPECT_EQ(rtf->BackColor(), 0);
    EXPECT_EQ(stored("Backcolor"), "0");

    runner.script = [](QDialog& dialog) { return test::chooseColor(dialog, QColor(0x10, 0x20, 0x30)); };
    editor.mnuFormatBackcolor_Click();
    // The colour is stored with red in the low byte: QColor(0x10, 0x20, 0x30) becomes 0x302010,
    // written in decimal as 3153936.
    EXPECT_EQ(stored("Backcolor"), QString::number(0x302010));
    // A background colour is not a change to the document, so the change flag stays false.
    EXPECT_FALSE(DocChanged);
}

TEST_F(FormatCommands, WordwrapTogglesTheMarginAndIsStoredOnlyAtClose)
{
    frmOtchetMain& editor = loadReport("report");
    QAction* const wordwrap = control<QAction>(editor, "mnuFormatWordwrap");
    editor.mnuFormatWordwrap_Click();
    EXPECT_FALSE(wordwrap->isChecked());
    // Word wrap off shows as a right margin of 200000; turning it back on sets the margin to 0.
    EXPECT_EQ(rtf->RightMargin(), 200000);
    EXPECT_EQ(stored("Wordwrap"), "<missing>");
    // Triggering the action must reach the same handler as calling it directly.
    wordwrap->trigger(); // the menu item itself
    EXPECT_TRUE(wordwrap->isChecked());
    EXPECT_EQ(rtf->RightMargin(), 0);
    editor.mnuFormatWordwrap_Click();
    // The key is written only on close, with the state at that moment, which here is off after
    // three toggles.
    EXPECT_FALSE(editor.Form_QueryUnload());
    EXPECT_EQ(stored("Wordwrap"), "False");
}

// ---- Statistics and properties ------------------------------------------------------------------

TEST_F(FormatCommands, StatisticsCountWordsCharactersAndLaidOutLines)
{
    // Numbers of four or more digits are grouped with a no-break space, so 1234 is shown as "1",
    // the space, then "234".
    const QString group = QString::fromUtf8("\u00A0");
    // As these cases show, a line break does not split words ("a\r\nb" is one word), each break
    // counts as two characters, and the empty line after a trailing break is counted: 150 breaks
    // give 151 lines.
    const struct {
        QString text;
        QString words, characters, lines;
    } cases[] = {
        {"", "0", "0", "1"},
        {"a  b", "2", "4", "1"},
        {"a\r\nb", "1", "4", "2"},
        {" \r\n x \r\n", "1", "8", "3"},
        {QString(1234, u'w'), "1", "1" + group + "234", "1"},
        {(QString("w ").repeated(10) + "\r\n").repeated(150), "1" + group + "500", "3" + group + "300", "151"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        frmOtchetMain& editor = loadReport(c.text);
        // With wrap off, the line count follows only the breaks in the text.
        editor.mnuFormatWordwrap_Click(); // lines as typed, however wide the window
        editor.mnuFormatStats_Click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, "File not yet saved.\r\nWords :" + c.words + "\r\nCharacters :" + c.characters
                                            + "\r\nLines :" + c.lines);
        EXPECT_EQ(messages.last().icon, MsgIcon::Information);
        EXPECT_EQ(messages.last().buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.last().title, "Norvex_calculation");
        messages.clear();
        unloadReportEditor();
    }
}

TEST_F(FormatCommands, WrappedLinesCountAsLaidOut)
{
    // 400 repeats of "word " contain no break, so more than one line can come only from wrapping
    // in the 400-pixel window.
    frmOtchetMain& editor = loadReport(QString("word ").repeated(400));
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.mnuFormatStats_Click();
    const QString wrapped = messages.last().text.section("Lines :", 1);
    EXPECT_GT(wrapped.toInt(), 1) << wrapped.toStdString();
}

TEST_F(FormatCommands, PropertiesOfASavedFileOtherwiseTheStatistics)
{
    const QString path = QDir(dir.path()).filePath("report.txt");
    frmOtchetMain& editor = loadReport("a b");
    // An unsaved report has no file to describe, so Properties falls back to the statistics
    // message.
    editor.mnuFileProperties_Click();
    EXPECT_EQ(messages.last().text.section("\r\n", 0, 0), "File not yet saved.");

    runner.script = [path](QDialog& dialog) { return test::chooseFile(dialog, path, 1); };
    editor.mnuFileSaveAs_Click();
    runner.script = nullptr;
    messages.clear();
    editor.mnuFormatStats_Click();
    // Once saved, the statistics message begins with the file's path instead of the unsaved
    // notice.
    EXPECT_EQ(messages.last().text, path + "\r\nWords :2\r\nCharacters :3\r\nLines :1");

    messages.clear();
    runner.shownWindows.clear();
    editor.mnuFileProperties_Click();
    // With the desktop hook answering true, the editor shows nothing of its own.
    EXPECT_EQ(desktopAsked, QStringList{path}) << "the desktop's window first";
    EXPECT_TRUE(runner.shownWindows.empty());
    EXPECT_TRUE(messages.shown.empty());

    desktopAnswers = false;
    editor.mnuFileProperties_Click();
    // When the desktop declines, the editor opens its own properties window.
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{"frmFileProperties"}) << "our own window otherwise";

    ASSERT_TRUE(QFile::remove(path));
    // After the file is removed, Properties falls back to the statistics without asking the
    // desktop again, so it was asked only twice.
    editor.mnuFileProperties_Click();
    EXPECT_EQ(messages.last().text.section("\r\n", 0, 0), "File not yet saved.");
    EXPECT_EQ(desktopAsked.size(), 2);
}

TEST_F(FormatCommands, OurPropertiesWindowShowsPathSizeAndPermissions)
{
    const QString path = QDir(dir.path()).filePath("report.txt");
    // 1536 bytes is exactly 1.5 KiB, expected as "1,50 КБ" followed by the byte count grouped with
    // the regional separator.
    test::writeFileBytes(path, QByteArray(1536, 'x'));
    // These permissions are 0644, shown as "rw-r--r--"; the owner can write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    desktopAnswers = false;
    QStringList shown;
    runner.script = [&shown](QDialog& dialog) {
        shown << dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            shown << label->text();
        return QDialog::Accepted;
    };
    ShowFileProperties(nullptr, path);
    EXPECT_TRUE(shown.contains("report.txt"));
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(dir.path())));
    const QString size = QString::fromUtf8("1,50 КБ (1") + QString::fromStdString(groupSeparator())
        + QString::fromUtf8("536 байт)");
    EXPECT_TRUE(shown.contains(size)) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("rw-r--r--"));
    for (const char* label : {"Имя:", "Папка:", "Размер:", "Изменен:", "Права доступа:", "Только чтение:", "Нет"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(label))) << label;
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Свойства: report.txt")));
}

// ---- Page setup and print ------------------------------------------------------------------------

using test::pdfText;

class Printing : public FormatCommands {
protected:
    // Prints through the File menu to a PDF file chosen in the print dialog.
    void printToPdf(frmOtchetMain& editor, const QString& pdf)
    {
        runner.script = [pdf](QDialog& dialog) {
            // A reference dynamic_cast throws if the dialog is not a print dialog, so the test
            // fails rather than printing somewhere else.
            auto& print = dynamic_cast<QPrintDialog&>(dialog);
            // PDF output to a file needs no physical printer and can be read back as text.
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(pdf);
            return QDialog::Accepted;
        };
        editor.mnuFilePrint_Click();
    }
};

TEST_F(Printing, ASelectionPrintsOnlyItselfAndNoSelectionAllOfTheText)
{
    const QString report = QString::fromUtf8("Первая строка отчета\r\nВторая строка отчета\r\nТретья строка отчета");
    frmOtchetMain& editor = loadReport(report);
    const int from = int(report.indexOf(QString::fromUtf8("Вторая")));
    // Skipping the 7 characters of "Вторая " and taking 13 selects exactly "строка отчета" in the
    // second line.
    rtf->setSelStart(from + 7);
    rtf->setSelLength(13);
    const QString part = QDir(dir.path()).filePath("part.pdf");
    printToPdf(editor, part);
    EXPECT_EQ(runner.shownWindows.back(), kPrintDialogName);
    EXPECT_EQ(rtf->SelLength(), 13) << "the selection stays";

    // Moving the caret drops the selection, so this print covers the whole text.
    rtf->setSelStart(5);
    const QString all = QDir(dir.path()).filePath("all.pdf");
    printToPdf(editor, all);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();

    const auto partText = pdfText(part);
    const auto allText = pdfText(all);
    // pdfText returns nothing when pdftotext cannot be run, and the text checks are then skipped.
    if (!partText || !allText)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(partText->contains(QString::fromUtf8("строка отчета"))) << partText->toStdString();
    for (const char* word : {"Первая", "Вторая", "Третья"})
        EXPECT_FALSE(partText->contains(QString::fromUtf8(word))) << partText->toStdString();
    for (const char* line : {"Первая строка отчета", "Вторая строка отчета", "Третья строка отчета"})
        EXPECT_TRUE(allText->contains(QString::fromUtf8(line))) << allText->toStdString();
}

TEST_F(Printing, APrinterThatCannotPrintGivesAMessageAndACancelNothing)
{
    frmOtchetMain& editor = loadReport("report");
    // The folder does not exist, so the PDF file cannot be opened and the editor must report the
    // path in one message.
    printToPdf(editor, "/nonexistent-folder/report.pdf");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("/nonexistent-folder/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists("/nonexistent-folder/report.pdf"));

    messages.clear();
    // With no script, the print dialog counts as cancelled, and a cancel must give no message.
    runner.script = nullptr;
    editor.mnuFilePrint_Click();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Printing, PageSetupKeepsNothing)
{
    frmOtchetMain& editor = loadReport("report");
    const QPageLayout before = currentPrinter().pageLayout();
    runner.script = [](QDialog&) { return QDialog::Accepted; };
    editor.mnuFilePageSetup_Click();
    EXPECT_EQ(runner.shownWindows.back(), kPageSetupDialogName);
    // Accepting page setup must leave the shared printer's layout as it was.
    EXPECT_TRUE(currentPrinter().pageLayout().isEquivalentTo(before));
}

} // namespace
