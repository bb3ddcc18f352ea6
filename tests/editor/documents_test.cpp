// The editor's documents: the file kinds by filter and by extension, New,
// Open, the save questions, Save As with its forced extensions, drops, the
// command-line file, saves and loads that fail without losing anything, and
// word-processor documents through the office converter.
#include "cmndlg.h"
#include "controlcharacters.h"
#include "dialog_answers.h"
#include "editor.h"
#include "editorfixtures.h"
#include "fakeoffice.h"
#include "filebytes.h"
#include "fulldisk.h"
#include "messages.h"
#include "namedcontrol.h"
#include "plaintext.h"
#include "readonlyfolder.h"
#include "ordinaryuser.h"
#include "refusedreads.h"
#include "rtf.h"
#include "scopedenv.h"
#include "typedopen.h"
#include "unreadablenames.h"
#include "wordconverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringEncoder>
#include <QTextCursor>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

using namespace pellidor;
using namespace pellidor::testsupport;
using test::readFileBytes;
using test::writeFileBytes;

namespace {

const QString kChangedQuestion = "The current file has changed. Do you wish to save changes ?";
const QString kRichTextQuestion = "Any rich text formatting in this file will be lost.\r\n"
                                  "Do you wish to save this file using a different name ?";
const QString kDocumentQuestion = "Any document formatting in this file will be lost.\r\n"
                                  "Do you wish to save this file using a different name ?";
const QString kCyrillic = QString::fromUtf8("Отчет расчета фермы\r\nУсилие в стержне: -12,5 т");

QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

// A rich-text file of the text, bold, as another editor would have written it.
void writeRichText(const QString& path, const QString& text)
{
    RichTextBox box;
    box.setText(text);
    box.setSelStart(0);
    box.setSelLength(box.textLength());
    box.setSelBold(true);
    box.setSelFontName("Arial");
    ASSERT_TRUE(box.SaveFile(path));
}

// Files dropped from a file manager.
std::unique_ptr<QMimeData> droppedFiles(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A save fault in place while it lives.
class InjectedFault {
public:
    explicit InjectedFault(SaveFault fault) { setSaveFaultForTests(fault); }
    ~InjectedFault() { setSaveFaultForTests(SaveFault::None); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
};

// The message of a save that failed for want of space.
QString diskFullMessage(const QString& path)
{
    return "The file " + QDir::toNativeSeparators(path) + " could not be saved.\r\n" + qt_error_string(ENOSPC);
}

// A report of about 11 KB, as the report command writes it.
QString elevenKilobyteReport()
{
    QString report;
    for (int line = 1; report.size() < 11 * 1024; ++line)
        report += QString::fromUtf8("Стержень %1: усилие -12,5 т, напряжение 1850 кгс/см2\r\n").arg(line);
    return report;
}

class Documents : public testing::Test {
protected:
    Documents()
    {
        setEditorCommandLine(QString());
        CmnDlgParams = FileDialogParams{};
    }
    ~Documents() override { unloadReportEditor(); }

    // The window as the report command leaves it after the first paint.
    frmOtchetMain& loadReport(const QString& report = "report\r\n")
    {
        frmOtchetMain& editor = load();
        editor.Undo->InsertText(report, true);
        editor.Form_Paint();
        return editor;
    }
    // The window freshly loaded, its text box in rtf.
    frmOtchetMain& load()
    {
        frmOtchetMain& editor = loadReportEditor();
        rtf = control<RichTextBox>(editor, "RTF");
        return editor;
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // The answer of the next open or save dialog: that file, under that filter.
    void answerDialog(const QString& path, int filterIndex)
    {
        runner.script = [path, filterIndex](QDialog& dialog) { return test::chooseFile(dialog, path, filterIndex); };
    }
    void open(frmOtchetMain& editor, const QString& path, int filterIndex)
    {
        answerDialog(path, filterIndex);
        editor.mnuFileOpen_Click();
    }
    void saveAs(frmOtchetMain& editor, const QString& path, int filterIndex)
    {
        answerDialog(path, filterIndex);
        editor.mnuFileSaveAs_Click();
    }
    int drop(frmOtchetMain& editor, const QMimeData& data)
    {
        int effect = vbDropEffectCopy;
        editor.RTF_OLEDragDrop(&data, effect, 1, 0, 0, 0);
        return effect;
    }

    // The document as the user sees it.
    struct State {
        QString text, caption, panel1, panel4, tag;
        bool changed;
        bool operator==(const State&) const = default;
    };
    static State state(const frmOtchetMain& editor)
    {
        const RichTextBox* text = control<RichTextBox>(editor, "RTF");
        return {text->Text(), editor.windowTitle(), editor.panelText(1), editor.panelText(4), text->Tag, DocChanged};
    }
    static void expectBoundTo(const frmOtchetMain& editor, const QString& path)
    {
        const RichTextBox* text = control<RichTextBox>(editor, "RTF");
        EXPECT_EQ(text->Tag, path);
        EXPECT_EQ(editor.windowTitle(), QFileInfo(path).fileName());
        EXPECT_EQ(editor.panelText(1), path);
        EXPECT_EQ(editor.panelText(4), FormatFileSize(text->textLength()));
    }

    // Runs the read it is given with a refusal of the test's in place.
    using Around = std::function<void(const std::function<void()>& read)>;
    void expectNothingOpens(const QString& path, int filterIndex, const QString& reason, const Around& around);

    TemporarySettings settings;
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir dir;
    RichTextBox* rtf = nullptr; // the text box of the window last loaded
};

// ---- Reading: kinds, byte-order mark, font rule --------------------------------------

TEST_F(Documents, OpenReadsByTheFilterIndex)
{
    writeFileBytes(file("plain.txt"), cp1251(kCyrillic));
    writeRichText(file("rich.rtf"), kCyrillic);
    writeFileBytes(file("notes.log"), "log line");
    const struct {
        const char* name;
        int index;
        QString expected; // empty: the raw rich-text codes
    } cases[] = {
        {"plain.txt", 1, kCyrillic},
        {"rich.rtf", 2, kCyrillic},
        {"rich.rtf", 4, {}},
        {"rich.rtf", 1, {}},
        {"notes.log", 4, "log line"},
    };
    frmOtchetMain& editor = loadReport();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under filter " + std::to_string(c.index));
        type(rtf, "x");
        messages.answers = {MsgAnswer::No};
        open(editor, file(c.name), c.index);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(rtf->Text().startsWith("{\\rtf")) << rtf->Text().left(40).toStdString();
        } else {
            EXPECT_EQ(rtf->Text(), c.expected);
        }
        expectBoundTo(editor, file(c.name));
        EXPECT_FALSE(DocChanged);
        EXPECT_FALSE(editor.Undo->canUndo());
        EXPECT_FALSE(LoadingFile);
        EXPECT_EQ(rtf->SelStart(), 0);
        EXPECT_EQ(messages.texts(), QStringList{kChangedQuestion});
        messages.clear();
    }
    ASSERT_FALSE(runner.shownWindows.empty());
    EXPECT_EQ(runner.shownWindows.back(), kOpenDialogName);
}

TEST_F(Documents, DropAndCommandLineReadByTheExtension)
{
    writeFileBytes(file("a.log"), cp1251(kCyrillic));
    writeFileBytes(file("b.TXT"), "upper case");
    writeRichText(file("c.rtf"), "rich");
    writeFileBytes(file("d.RTF"), "{\\rtf1\\ansi plain \\b bold\\b0}");
    const struct {
        const char* name;
        QString expected;
    } cases[] = {{"a.log", kCyrillic}, {"b.TXT", "upper case"}, {"c.rtf", "rich"}, {"d.RTF", "plain bold"}};
    frmOtchetMain& editor = loadReport();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drop(editor, *droppedFiles({file(c.name)})), vbDropEffectCopy);
        EXPECT_EQ(rtf->Text(), c.expected);
        expectBoundTo(editor, file(c.name));
        EXPECT_FALSE(DocChanged);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("command line ") + c.name);
        unloadReportEditor();
        setEditorCommandLine("  \"" + file(c.name) + "\"  ");
        frmOtchetMain& loaded = loadReport("report\r\n");
        EXPECT_EQ(rtf->Text(), "report\r\n" + c.expected) << "inserted after the report";
        expectBoundTo(loaded, file(c.name));
        EXPECT_FALSE(DocChanged);
        EXPECT_FALSE(loaded.Undo->canUndo());
        EXPECT_EQ(rtf->SelStart(), 0);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A UTF-16 file opens without its mark and its NULs (a mark alone is an
// empty file), and a surrogate that is not half of a pair opens as the
// replacement character, never as half a character.
TEST_F(Documents, AUtf16ByteOrderMarkIsDroppedWithTheNuls)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xFF\xFE" "A\0b\0\r\0\n\0c\0", 12), "Ab\r\nc"},
        {QByteArray("\xFF\xFE"), ""},
        {QByteArray("\xFE\xFF"), ""},
        {QByteArray("\xFF\xFE\x01\xD8\x2F\x00", 6), QString(QChar::ReplacementCharacter) + "/"},
    };
    frmOtchetMain& editor = loadReport();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        writeFileBytes(file("unicode.txt"), c.bytes);
        open(editor, file("unicode.txt"), 1);
        EXPECT_EQ(rtf->Text(), c.text);
        EXPECT_FALSE(DocChanged);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Files over 100000 bytes take the editor font over the whole text; smaller
// ones keep the format they were inserted with (here: bold at the caret).
TEST_F(Documents, OnlyFilesOver100000BytesTakeTheEditorFontAllOver)
{
    for (const int size : {100000, 100001}) {
        SCOPED_TRACE(size);
        writeFileBytes(file("big.txt"), QByteArray(size, 'x'));
        setEditorCommandLine(file("big.txt"));
        frmOtchetMain& editor = load();
        editor.Undo->InsertText("report\r\n", true);
        rtf->setSelBold(true);
        editor.Form_Paint();
        ASSERT_EQ(rtf->textLength(), 8 + size);
        QTextCursor cursor(rtf->document());
        cursor.setPosition(100);
        EXPECT_EQ(cursor.charFormat().fontWeight() == QFont::Bold, size == 100000);
        unloadReportEditor();
    }
}

// A large file opened over a bold report: all of it in the editor font as
// stored, the caret at its start.
TEST_F(Documents, OpenPutsALargeFileAllInTheEditorFontFromItsStart)
{
    QByteArray bytes;
    while (bytes.size() <= 100000)
        bytes += cp1251(kCyrillic) + "\r\n";
    writeFileBytes(file("big.txt"), bytes);
    editorsettings::save("Italic", true);
    frmOtchetMain& editor = loadReport();
    rtf->setSelStart(0);
    rtf->setSelLength(rtf->textLength());
    rtf->setSelBold(true);
    messages.answers = {MsgAnswer::No};
    open(editor, file("big.txt"), 1);
    const QTextDocument& document = *rtf->document();
    for (const int at : {1, document.characterCount() / 2, document.characterCount() - 2}) {
        SCOPED_TRACE(at);
        QTextCursor cursor(rtf->document());
        cursor.setPosition(at);
        EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
        EXPECT_TRUE(cursor.charFormat().fontItalic());
        EXPECT_EQ(cursor.charFormat().fontPointSize(), 9);
    }
    EXPECT_EQ(rtf->SelStart(), 0);
    EXPECT_EQ(rtf->Text().size(), bytes.size());
}

// ---- New ------------------------------------------------------------------------------------

TEST_F(Documents, NewGivesAnEmptyUntitledDocument)
{
    writeFileBytes(file("old.txt"), "old");
    frmOtchetMain& editor = loadReport();
    open(editor, file("old.txt"), 1);
    type(rtf, "x");
    messages.answers = {MsgAnswer::Cancel};
    const State before = state(editor);
    editor.mnuFileNew_Click();
    EXPECT_EQ(state(editor), before) << "Cancel keeps everything";

    messages.answers = {MsgAnswer::No};
    editor.mnuFileNew_Click();
    EXPECT_TRUE(rtf->Text().isEmpty());
    EXPECT_EQ(editor.windowTitle(), "Untitled.txt");
    EXPECT_EQ(editor.panelText(1), "File not saved");
    EXPECT_EQ(editor.panelText(4), " 2 bytes ");
    EXPECT_TRUE(rtf->Tag.isEmpty());
    EXPECT_FALSE(DocChanged);
    EXPECT_FALSE(editor.Undo->canUndo());
    EXPECT_EQ(readFileBytes(file("old.txt")), "old") << "the changes were dropped";
}

TEST_F(Documents, TheSaveQuestionSavesFirstWhenAnsweredYes)
{
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    messages.answers = {MsgAnswer::Yes};
    answerDialog(file("kept.txt"), 1);
    editor.mnuFileNew_Click();
    EXPECT_EQ(readFileBytes(file("kept.txt")), "report\r\nx");
    EXPECT_EQ(editor.windowTitle(), "Untitled.txt");

    type(rtf, "y");
    messages.answers = {MsgAnswer::Yes};
    runner.script = nullptr; // the save dialog is cancelled: nothing goes on
    editor.mnuFileNew_Click();
    EXPECT_EQ(rtf->Text(), "y");
    EXPECT_TRUE(DocChanged);
}

TEST_F(Documents, CancelledFileDialogsOpenAndSaveNothing)
{
    writeFileBytes(file("other.txt"), "other");
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    const State before = state(editor);
    messages.answers = {MsgAnswer::No};
    editor.mnuFileOpen_Click();
    editor.mnuFileSaveAs_Click();
    EXPECT_EQ(state(editor), before);
    EXPECT_EQ(runner.shownWindows, (std::vector<QString>{kOpenDialogName, kSaveDialogName}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"other.txt"});
}

// ---- Save -----------------------------------------------------------------------------------

TEST_F(Documents, SavingTheReportAsWrittenAsksForAName)
{
    frmOtchetMain& editor = loadReport(kCyrillic);
    EXPECT_FALSE(editor.SaveAFile()) << "dialog cancelled";
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{kSaveDialogName});
    answerDialog(file("report"), 1);
    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_EQ(readFileBytes(file("report.txt")), cp1251(kCyrillic));
    expectBoundTo(editor, file("report.txt"));
    EXPECT_FALSE(DocChanged);
}

TEST_F(Documents, RichTextAndDocumentsAskBeforeSavingInPlace)
{
    writeRichText(file("rich.rtf"), "rich");
    writeFileBytes(file("word.doc"), "not touched");
    const struct {
        const char* name;
        QString question;
    } cases[] = {{"rich.rtf", kRichTextQuestion}, {"word.doc", kDocumentQuestion}};
    frmOtchetMain& editor = loadReport();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rtf->Tag = file(c.name);
        type(rtf, "x");
        const QByteArray before = readFileBytes(file(c.name));

        messages.answers = {MsgAnswer::Cancel};
        EXPECT_FALSE(editor.SaveAFile());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.last().text, c.question);
        EXPECT_EQ(messages.last().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(messages.last().icon, MsgIcon::None);
        EXPECT_EQ(messages.last().title, "Norvex_calculation");

        messages.answers = {MsgAnswer::Yes}; // another name; the dialog is cancelled
        runner.shownWindows.clear();
        EXPECT_FALSE(editor.SaveAFile());
        EXPECT_EQ(runner.shownWindows, std::vector<QString>{kSaveDialogName});
        EXPECT_EQ(readFileBytes(file(c.name)), before);
        EXPECT_TRUE(DocChanged);
    }
}

TEST_F(Documents, RichTextSavedInPlaceKeepsTheEditorFormatting)
{
    writeRichText(file("rich.rtf"), "rich");
    frmOtchetMain& editor = loadReport();
    open(editor, file("rich.rtf"), 2);
    type(rtf, "x");
    messages.answers = {MsgAnswer::No};
    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_FALSE(DocChanged);
    const QByteArray saved = readFileBytes(file("rich.rtf"));
    EXPECT_TRUE(rtf::isRtf(saved));
    EXPECT_EQ(rtf::plainText(saved), "xrich");
    EXPECT_TRUE(saved.contains("Lucida Console")) << "the editor font, not the file's Arial";
    EXPECT_FALSE(saved.contains("Arial"));
    EXPECT_EQ(rtf->Tag, file("rich.rtf"));
    EXPECT_EQ(editor.panelText(4), " 4 bytes ") << "a save in place leaves the panels as they were";
}

TEST_F(Documents, SaveAsForcesTheExtensionOfTheFilter)
{
    QDir().mkpath(file("v1.2"));
    const struct {
        int index;
        const char* typed;
        const char* written;
    } cases[] = {
        {1, "report", "report.txt"},      {1, "report.rtf", "report.txt"}, {2, "report", "report.rtf"},
        {2, "notes.txt", "notes.rtf"},    {4, "notes", "notes.txt"},       {4, "notes.md", "notes.md"},
        {1, "v1.2/plan", "v1.2/plan.txt"}, {4, "v1.2/plan", "v1.2/plan.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " under filter " + std::to_string(c.index));
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(file("v1.2"));
        frmOtchetMain& editor = loadReport(kCyrillic);
        type(rtf, "x");
        saveAs(editor, file(c.typed), c.index);
        ASSERT_TRUE(QFileInfo(file(c.written)).isFile());
        if (QString(c.typed) != c.written) {
            EXPECT_FALSE(QFileInfo::exists(file(c.typed)));
        }
        const QByteArray saved = readFileBytes(file(c.written));
        if (c.index == 2) {
            EXPECT_EQ(rtf::plainText(saved), QString(kCyrillic + "x").replace("\r\n", "\n"));
        } else {
            EXPECT_EQ(saved, cp1251(kCyrillic + "x"));
        }
        expectBoundTo(editor, file(c.written));
        EXPECT_FALSE(DocChanged);
        EXPECT_TRUE(editor.Undo->canUndo()) << "the history stays";
        unloadReportEditor();
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Documents, SavingOverALongerFileLeavesOnlyTheNewText)
{
    writeFileBytes(file("long.txt"), QByteArray(5000, 'z'));
    frmOtchetMain& editor = loadReport("short");
    saveAs(editor, file("long.txt"), 1);
    EXPECT_EQ(readFileBytes(file("long.txt")), "short");

    writeFileBytes(file("long.txt"), QByteArray(5000, 'z'));
    type(rtf, "er");
    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_EQ(readFileBytes(file("long.txt")), "shorter");
}

TEST_F(Documents, AForcedNameThatExistsIsReplacedOnlyWhenTheUserSaysSo)
{
    writeFileBytes(file("notes.txt"), "older notes");
    frmOtchetMain& editor = loadReport("new notes");
    int dialogs = 0;
    runner.script = [&](QDialog& dialog) {
        ++dialogs;
        return dialogs == 1 ? test::chooseFile(dialog, file("notes"), 1) : int(QDialog::Rejected);
    };
    messages.answers = {MsgAnswer::No};
    editor.mnuFileSaveAs_Click();
    EXPECT_EQ(dialogs, 2) << "No goes back to the dialog";
    ASSERT_EQ(messages.texts(), QStringList{QString::fromUtf8("Файл «") + QDir::toNativeSeparators(file("notes.txt")) +
                                            QString::fromUtf8("» уже существует.\r\nЗаменить его?")});
    EXPECT_EQ(messages.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(readFileBytes(file("notes.txt")), "older notes");
    EXPECT_TRUE(rtf->Tag.isEmpty());

    messages.answers = {MsgAnswer::Yes};
    saveAs(editor, file("notes"), 1);
    EXPECT_EQ(readFileBytes(file("notes.txt")), "new notes");
    expectBoundTo(editor, file("notes.txt"));
}

// ---- Failures lose nothing -------------------------------------------------------------------

// An in-place save that cannot write (a read-only file in a read-only
// folder, a folder where the file was): reported, the old file as it was,
// the document still changed and the save a failure; the close question's
// Yes then keeps the window open.
TEST_F(Documents, ASaveThatCannotWriteIsReportedAndKeepsTheChange)
{
    ReadOnlyFolder readOnly;
    const QString inReadOnly = QDir(readOnly.path()).filePath("locked.txt");
    const QString inReadOnlyRich = QDir(readOnly.path()).filePath("locked.rtf");
    readOnly.setWritable(true);
    writeFileBytes(inReadOnly, "old text");
    writeRichText(inReadOnlyRich, "old text");
    for (const QString& path : {inReadOnly, inReadOnlyRich})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    readOnly.setWritable(false);
    QDir().mkpath(file("folder.txt")); // a folder where the file was
    for (const QString& path : {inReadOnly, inReadOnlyRich, file("folder.txt")}) {
        SCOPED_TRACE(path.toStdString());
        frmOtchetMain& editor = loadReport();
        rtf->Tag = path;
        type(rtf, "x");
        const QByteArray before = readFileBytes(path);
        messages.clear();
        // Yes to the close question; before each save of rich text, No to
        // its question (save in place); OK to each failure.
        if (path.endsWith(".rtf"))
            messages.answers = {MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Ok};
        else
            messages.answers = {MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Ok};
        bool saved = true;
        bool kept = false;
        {
            const test::AsOrdinaryUser user; // the administrator could write anywhere
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            saved = editor.SaveAFile();
            kept = editor.Form_QueryUnload();
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(kept) << "the failed save keeps the window open";
        EXPECT_TRUE(DocChanged);
        const QString failure = "The file " + QDir::toNativeSeparators(path) + " could not be saved.";
        QStringList failures;
        for (const RecordingMessages::Shown& message : messages.shown) {
            if (message.text.startsWith(failure) && message.icon == MsgIcon::Critical)
                failures << message.text;
        }
        EXPECT_EQ(failures.size(), 2) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(readFileBytes(path), before);
        unloadReportEditor();
    }
}

// Save As into a folder that takes no new file: reported, nothing bound.
TEST_F(Documents, SaveAsIntoAReadOnlyFolderIsReportedAndBindsNothing)
{
    ReadOnlyFolder readOnly;
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        messages.clear();
        {
            const test::AsOrdinaryUser user; // the administrator could write anywhere
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            saveAs(editor, QDir(readOnly.path()).filePath("report"), index);
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().text.contains("could not be saved")) << messages.last().text.toStdString();
        EXPECT_TRUE(DocChanged);
        EXPECT_TRUE(rtf->Tag.isEmpty());
        EXPECT_TRUE(QDir(readOnly.path()).isEmpty());
    }
}

TEST_F(Documents, ARichTextFileThatIsNoneLeavesTheDocumentAsItWas)
{
    writeFileBytes(file("fake.rtf"), "plain words, no rich text");
    writeFileBytes(file("fake.RTF"), "");
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    const State before = state(editor);
    const QString failure = "The file " + QDir::toNativeSeparators(file("fake.rtf")) + " is not a rich text document.";

    messages.answers = {MsgAnswer::No};
    open(editor, file("fake.rtf"), 2);
    EXPECT_EQ(state(editor), before);
    EXPECT_EQ(messages.texts(), (QStringList{kChangedQuestion, failure}));
    EXPECT_FALSE(LoadingFile);

    messages.clear();
    messages.answers = {MsgAnswer::No};
    EXPECT_EQ(drop(editor, *droppedFiles({file("fake.rtf")})), vbDropEffectNone);
    EXPECT_EQ(state(editor), before);
    EXPECT_EQ(messages.texts(), (QStringList{kChangedQuestion, failure}));

    unloadReportEditor();
    setEditorCommandLine(file("fake.RTF"));
    frmOtchetMain& untitled = loadReport("report\r\n");
    EXPECT_EQ(rtf->Text(), "report\r\n");
    EXPECT_TRUE(rtf->Tag.isEmpty());
    EXPECT_EQ(untitled.panelText(1), "File not saved");
    EXPECT_FALSE(DocChanged);
}

// A file the system does not let the editor read opens nothing, by Open, by
// a drop or from the command line: the message names the file and the
// system's reason, the document stays as it was and a save afterwards goes
// to the document's own file. `around` runs each read with the refusal in
// place.
void Documents::expectNothingOpens(const QString& path, int filterIndex, const QString& reason, const Around& around)
{
    const QString failure = "The file " + QDir::toNativeSeparators(path) + " cannot be read.\r\n" + reason;
    writeFileBytes(file("report.txt"), "old report");
    frmOtchetMain& editor = loadReport();
    rtf->Tag = file("report.txt");
    type(rtf, "x");
    const State before = state(editor);

    messages.clear();
    messages.answers = {MsgAnswer::No};
    around([&] { open(editor, path, filterIndex); });
    EXPECT_EQ(state(editor), before);
    EXPECT_EQ(messages.texts(), (QStringList{kChangedQuestion, failure}));
    EXPECT_FALSE(LoadingFile);

    messages.clear();
    messages.answers = {MsgAnswer::No};
    around([&] { EXPECT_EQ(drop(editor, *droppedFiles({path})), vbDropEffectNone); });
    EXPECT_EQ(state(editor), before);
    EXPECT_EQ(messages.texts(), (QStringList{kChangedQuestion, failure}));
    for (const RecordingMessages::Shown& message : messages.shown)
        EXPECT_EQ(message.icon, message.text == failure ? MsgIcon::Critical : MsgIcon::None);

    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_EQ(readFileBytes(file("report.txt")), cp1251(before.text));
    unloadReportEditor();

    messages.clear();
    setEditorCommandLine(path);
    frmOtchetMain& untitled = load();
    untitled.Undo->InsertText("report\r\n", true);
    around([&] { untitled.Form_Paint(); });
    EXPECT_EQ(rtf->Text(), "report\r\n");
    EXPECT_TRUE(rtf->Tag.isEmpty());
    EXPECT_EQ(untitled.panelText(1), "File not saved");
    EXPECT_FALSE(DocChanged);
    EXPECT_FALSE(LoadingFile);
    EXPECT_EQ(messages.texts(), QStringList{failure});
    unloadReportEditor();
    setEditorCommandLine(QString());
}

// File > Open with the editor's own open dialog, run for real through the
// program's own runner, a user typing into it: the name typed is read, and a
// name the system will not let the dialog look at reaches the reader, which
// says why it cannot be read.
TEST_F(Documents, OpenThroughTheRealDialogReadsTheNameTypedOrSaysWhyNot)
{
    const test::ProgramsOwnRunner programs;
    frmOtchetMain& editor = load();
    for (const test::TypedOpen& c : test::typedOpens()) {
        SCOPED_TRACE(c.what);
        const test::TypedOpenFolder folder;
        CmnDlgParams.InitDir = folder.path();
        const State before = state(editor);
        messages.clear();
        test::FileDialogUser user(c.typed);
        editor.mnuFileOpen_Click();
        test::expectTypedOpen(c, folder, user, CmnDlgParams.FileName);
        const QString chosen = folder.filePath(c.chosen);
        if (chosen.isEmpty() || !c.reason.isEmpty()) {
            EXPECT_EQ(state(editor), before);
        } else {
            EXPECT_EQ(rtf->Text(), "text");
            expectBoundTo(editor, chosen);
        }
        const QStringList said = c.reason.isEmpty()
            ? QStringList{}
            : QStringList{"The file " + QDir::toNativeSeparators(chosen) + " cannot be read.\r\n" + c.reason};
        EXPECT_EQ(messages.texts(), said);
    }
}

// Plain and rich text alike: a file no one may read, one in a folder no one
// may enter, a link loop, a name under a file, a name too long, a named pipe
// without a writer (which must not hold the editor up), a device that never
// ends (which must not be read to the end of the memory) and a read that
// fails part way.
TEST_F(Documents, AFileThatCannotBeReadLeavesTheDocumentAsItWas)
{
    if (!test::AsOrdinaryUser().real())
        GTEST_SKIP() << test::kNoOrdinaryUser;
    for (const QString extension : {"txt", "rtf"}) {
        const int filterIndex = extension == "txt" ? 1 : 2;
        {
            SCOPED_TRACE(("a file no one may read, ." + extension).toStdString());
            const QString locked = file("locked." + extension);
            const QByteArray stored = "{\\rtf1 stored text\\par}";
            writeFileBytes(locked, stored);
            expectNothingOpens(locked, filterIndex, qt_error_string(EACCES), [&](const std::function<void()>& read) {
                const test::RefusedReads refused(locked, test::RefusedReads::Cause::Permission);
                read();
            });
            EXPECT_EQ(readFileBytes(locked), stored);
        }
        const test::UnreadableNames names(dir.path(), extension);
        for (const test::UnreadableName& name : names.all()) {
            SCOPED_TRACE((name.what + (", ." + extension)).toStdString());
            expectNothingOpens(name.path, filterIndex, name.reason, [&](const std::function<void()>& read) {
                const test::AsOrdinaryUser user(name.asOrdinaryUser);
                read();
            });
        }
    }
}

// Open of a name that names nothing makes that file, empty, and opens it; a
// name whose file cannot be made (no such folder, a folder that takes no new
// file) opens nothing and says why.
TEST_F(Documents, OpenOfANameThatNamesNothingCreatesItOrSaysWhyItCannot)
{
    frmOtchetMain& editor = loadReport();
    open(editor, file("new.txt"), 1);
    EXPECT_EQ(rtf->Text(), "");
    expectBoundTo(editor, file("new.txt"));
    EXPECT_EQ(readFileBytes(file("new.txt")), "");
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();

    ReadOnlyFolder readOnly;
    const struct {
        QString path;
        QString reason;
        bool asOrdinaryUser; // the administrator could write into the read-only folder
    } cases[] = {
        {file("no/such/new.txt"), qt_error_string(ENOENT), false},
        {QDir(readOnly.path()).filePath("new.txt"), qt_error_string(EACCES), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        type(rtf, "x");
        const State before = state(editor);
        messages.clear();
        messages.answers = {MsgAnswer::No};
        {
            const test::AsOrdinaryUser user(c.asOrdinaryUser);
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            open(editor, c.path, 1);
        }
        EXPECT_EQ(state(editor), before);
        EXPECT_EQ(messages.texts(), (QStringList{kChangedQuestion, "The file " + QDir::toNativeSeparators(c.path) +
                                                                       " cannot be read.\r\n" + c.reason}));
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
}

TEST_F(Documents, WithoutTheOfficeDocumentsFailWithoutLosingAnything)
{
    test::ScopedEnv path("PATH");
    path.set("/nonexistent-folder"); // no office program to be found
    writeFileBytes(file("old.doc"), "old document");
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    const State before = state(editor);

    messages.answers = {MsgAnswer::No};
    open(editor, file("old.doc"), 3);
    EXPECT_EQ(state(editor), before);
    ASSERT_EQ(messages.texts(),
              (QStringList{kChangedQuestion, "Error converting Word Document\r\nLibreOffice is not installed"}));
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(messages.last().title, "Norvex_calculation");

    messages.clear();
    saveAs(editor, file("new"), 3);
    EXPECT_EQ(messages.texts(), QStringList{"Error converting Word Document\r\nLibreOffice is not installed"});
    EXPECT_FALSE(QFileInfo::exists(file("new.doc")));
    EXPECT_TRUE(rtf->Tag.isEmpty());
    EXPECT_TRUE(DocChanged);

    rtf->Tag = file("old.doc");
    messages.answers = {MsgAnswer::No}; // save in place
    EXPECT_FALSE(editor.SaveAFile());
    EXPECT_EQ(readFileBytes(file("old.doc")), "old document");
    EXPECT_TRUE(DocChanged);
}

// A document save that fails on a full disk says the system's reason after
// the conversion error, and the old document stays.
TEST_F(Documents, AWordDocumentSaveOnAFullDiskSaysWhy)
{
    const QString office = file("fake-office");
    test::writeScript(office, kCopyingOffice);
    WordConverter::setOfficeForTests(WordConverter::Office{office, std::chrono::seconds(10)});
    FullDisk disk;
    const QString path = disk.file("report.doc");
    writeFileBytes(path, "old document");
    frmOtchetMain& editor = loadReport(elevenKilobyteReport());
    rtf->Tag = path;
    type(rtf, "x");
    messages.clear();
    disk.fill();

    messages.answers = {MsgAnswer::No}; // the document question: save in place
    const bool saved = editor.SaveAFile();
    WordConverter::setOfficeForTests(std::nullopt);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFileBytes(path), "old document");
    ASSERT_FALSE(messages.shown.empty());
    const QString shown = messages.last().text;
    EXPECT_TRUE(shown.startsWith("Error converting Word Document\r\n")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(qt_error_string(ENOSPC))) << shown.toStdString();
    if (disk.real()) {
        EXPECT_EQ(shown, "Error converting Word Document\r\nCannot write " + path + ": " + qt_error_string(ENOSPC));
    }
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(DocChanged);
}

TEST_F(Documents, ACommandLineNameThatNamesNoFileLeavesTheReportUntitled)
{
    QDir().mkpath(file("folder"));
    for (const QString& name : {file("missing.txt"), QString("\"/nonexistent-folder/x.doc\""), file("folder")}) {
        SCOPED_TRACE(name.toStdString());
        setEditorCommandLine(name);
        frmOtchetMain& editor = loadReport("report\r\n");
        EXPECT_EQ(rtf->Text(), "report\r\n");
        EXPECT_TRUE(rtf->Tag.isEmpty());
        EXPECT_EQ(editor.panelText(1), "File not saved");
        EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Отчет расчета фермы"));
        EXPECT_FALSE(DocChanged);
        EXPECT_FALSE(editor.Undo->canUndo());
        EXPECT_FALSE(LoadingFile);
        unloadReportEditor();
    }
    EXPECT_FALSE(QFileInfo::exists(file("missing.txt"))) << "nothing is created";
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Full disks and text that must come back ----------------------------------------------------

// On a full disk (filled, or with 8 KB left so that the save begins and runs
// out) every save fails whole: the old file as it was, the failure named with
// the system's reason, the document still changed, the window still open.
TEST_F(Documents, AFullDiskKeepsTheOldFileAndTheChange)
{
    enum class Save { InPlace, RichTextSaveAs, CloseAnsweredYes };
    const struct {
        const char* name;
        const char* file;
        qint64 leaveFree;
        Save save;
    } cases[] = {
        {"text in place, disk full", "report.txt", 0, Save::InPlace},
        {"text in place, 8 KB free", "report.txt", 8192, Save::InPlace},
        {"rich text, Save As", "report.rtf", 0, Save::RichTextSaveAs},
        {"closing, Yes to the save", "report.txt", 0, Save::CloseAnsweredYes},
    };
    const QString report = elevenKilobyteReport();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullDisk disk;
        const QString path = disk.file(c.file);
        if (c.save == Save::RichTextSaveAs)
            writeRichText(path, report);
        else
            writeFileBytes(path, cp1251(report));
        const QByteArray before = readFileBytes(path);
        frmOtchetMain& editor = loadReport(report);
        rtf->Tag = c.save == Save::RichTextSaveAs ? QString() : path;
        type(rtf, "x");
        messages.clear();
        disk.fill(c.leaveFree);

        switch (c.save) {
        case Save::InPlace: EXPECT_FALSE(editor.SaveAFile()); break;
        case Save::RichTextSaveAs: saveAs(editor, path, 2); break;
        case Save::CloseAnsweredYes:
            messages.answers = {MsgAnswer::Yes};
            EXPECT_FALSE(editor.close()) << "the window stays open";
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.front().text, kChangedQuestion);
            break;
        }
        EXPECT_EQ(readFileBytes(path), before);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.last().text, diskFullMessage(path));
        EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
        EXPECT_TRUE(DocChanged);
        QStringList left{c.file};
        if (disk.real())
            left.prepend(".filler");
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), left) << "no temporary file is left";
        unloadReportEditor();
    }
}

// A file the user may write in a folder that takes no new file is rewritten
// in place; when the disk is full as well, that fails whole and says so.
TEST_F(Documents, AFileInAFolderThatTakesNoNewFileIsSavedInPlace)
{
    // The folder refuses the new file by the injected fault, and for real: a
    // read-only folder, whose file everyone may write, saved by an ordinary user.
    for (const bool realFolder : {false, true}) {
        for (const char* name : {"report.txt", "report.rtf"}) {
            SCOPED_TRACE(std::string(name) + (realFolder ? ", read-only folder" : ", injected"));
            ReadOnlyFolder readOnly;
            readOnly.setWritable(true);
            const QString folder = realFolder ? readOnly.path() : dir.path();
            const QString path = QDir(folder).filePath(name);
            writeRichText(path, "old text");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                            QFile::ReadOther | QFile::WriteOther);
            readOnly.setWritable(false);
            frmOtchetMain& editor = loadReport(kCyrillic);
            rtf->Tag = path;
            type(rtf, "x");
            const QString text = rtf->Text();
            messages.clear();
            messages.answers = {MsgAnswer::No}; // the rich-text question: save in place
            {
                std::optional<InjectedFault> refused;
                if (!realFolder)
                    refused.emplace(SaveFault::RefuseTemporaryFile);
                const test::AsOrdinaryUser user(realFolder);
                if (!user.real())
                    GTEST_SKIP() << test::kNoOrdinaryUser;
                EXPECT_TRUE(editor.SaveAFile());
            }
            const QByteArray saved = readFileBytes(path);
            if (QString(name).endsWith(".rtf")) {
                EXPECT_EQ(rtf::plainText(saved), QString(text).replace("\r\n", "\n"));
            } else {
                EXPECT_EQ(saved, cp1251(text));
            }
            EXPECT_FALSE(DocChanged);
            EXPECT_EQ(messages.texts(), path.endsWith(".rtf") ? QStringList{kRichTextQuestion} : QStringList());
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
            unloadReportEditor();
            QFile::remove(path);
        }
    }

    // The longer text needs blocks the full disk does not have.
    FullDisk disk;
    if (!disk.real())
        GTEST_SKIP() << "no file system of the test's own to fill";
    const QString path = disk.file("report.txt");
    writeFileBytes(path, cp1251(kCyrillic));
    frmOtchetMain& editor = loadReport(elevenKilobyteReport());
    rtf->Tag = path;
    type(rtf, "x");
    messages.clear();
    disk.fill();
    const InjectedFault refused(SaveFault::RefuseTemporaryFile);
    EXPECT_FALSE(editor.SaveAFile());
    EXPECT_EQ(readFileBytes(path), cp1251(kCyrillic));
    EXPECT_EQ(messages.texts(), QStringList{diskFullMessage(path)});
    EXPECT_TRUE(DocChanged);
}

// Every text the editor saves as plain text opens again as it was, among
// them Windows-1251 texts whose bytes also read as UTF-8 or start like a
// UTF-16 mark.
TEST_F(Documents, PlainTextSavedByTheEditorReadsBackIdentical)
{
    const char* const texts[] = {
        "Отчет расчета фермы\r\nУсилие в стержне: -12,5 т",
        "Span 24 m\r\nPanels 7",
        "Load P = 12,5 т",
        "ЕЁ",
        "Ф№",
        "ЕЁ Ф№\r\nЁЖ",
        "яю в начале\r\nи в конце яю",
        "Р°",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString written = QString::fromUtf8(text);
        frmOtchetMain& editor = loadReport(written);
        saveAs(editor, file("roundtrip.txt"), 1);
        editor.mnuFileNew_Click();
        open(editor, file("roundtrip.txt"), 1);
        EXPECT_EQ(rtf->Text(), written);
        EXPECT_TRUE(messages.shown.empty());
        unloadReportEditor();
    }
}

// A text report with page breaks (form feeds), saved as rich text and opened
// again, is the same text; so is a text of every other control character.
TEST_F(Documents, PageBreaksAndControlCharactersSurviveARichTextSave)
{
    const QString pages = QString::fromUtf8("Отчет, лист 1\r\n\fЛист 2\r\nУсилия\f\r\n\f\fЛист 4");
    writeFileBytes(file("pages.txt"), cp1251(pages));
    frmOtchetMain& editor = loadReport();
    open(editor, file("pages.txt"), 1);
    ASSERT_EQ(rtf->Text(), pages);
    saveAs(editor, file("pages.rtf"), 2);
    EXPECT_TRUE(readFileBytes(file("pages.rtf")).contains("\\page ")) << "a page break other programs show";
    editor.mnuFileNew_Click();
    open(editor, file("pages.rtf"), 2);
    EXPECT_EQ(rtf->Text(), pages);
    unloadReportEditor();

    const QString controls = test::textWithEveryControlCharacter();
    frmOtchetMain& report = loadReport(controls);
    saveAs(report, file("controls.rtf"), 2);
    report.mnuFileNew_Click();
    open(report, file("controls.rtf"), 2);
    const QString back = rtf->Text();
    EXPECT_EQ(back, controls) << "first lost at line " << controls.first(test::commonPrefixLength(controls, back)).count(u'\n') + 1;
    EXPECT_TRUE(messages.shown.empty());
}

// Characters that show nothing are named by their codes, so the question
// says which they are: 0x98 is the one byte Windows-1251 has no character for.
TEST_F(Documents, TheQuestionNamesInvisibleCharactersByTheirCodes)
{
    writeFileBytes(file("loads.txt"), "old loads");
    frmOtchetMain& editor = loadReport(QStringLiteral("К\u0098 a\u200Bb\u2003c λ"));
    rtf->Tag = file("loads.txt");
    type(rtf, "x");

    messages.answers = {MsgAnswer::No};
    EXPECT_FALSE(editor.SaveAFile());
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8("These characters cannot be kept in a plain text file: "
                                            "U+0098 U+200B U+2003 λ\r\n"
                                            "Save anyway, with each of them written as \"?\" ?")});
    EXPECT_EQ(readFileBytes(file("loads.txt")), "old loads");
}

// A text Windows-1251 cannot hold whole is saved as plain text only when the
// user says so, the characters it cannot keep named; they become "?".
TEST_F(Documents, CharactersWindows1251CannotHoldAreSavedOnlyWhenTheUserSaysSo)
{
    const QString outside = QString::fromUtf8("σ ≤ 2100 кгс/см², λ = 87");
    const QString question =
        QString::fromUtf8("These characters cannot be kept in a plain text file: σ ≤ ² λ\r\n"
                          "Save anyway, with each of them written as \"?\" ?");
    writeFileBytes(file("loads.txt"), "old loads");
    frmOtchetMain& editor = loadReport(outside);
    rtf->Tag = file("loads.txt");
    type(rtf, "x");
    const QString text = rtf->Text();

    messages.answers = {MsgAnswer::No};
    EXPECT_FALSE(editor.SaveAFile());
    ASSERT_EQ(messages.texts(), QStringList{question});
    EXPECT_EQ(messages.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(readFileBytes(file("loads.txt")), "old loads");
    EXPECT_TRUE(DocChanged);

    messages.answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(editor.Form_QueryUnload()) << "closing: Yes to the save, No to the loss keeps the window";

    messages.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_FALSE(DocChanged);
    QString kept = text;
    for (const char* lost : {"σ", "≤", "²", "λ"})
        kept.replace(QString::fromUtf8(lost), "?");
    EXPECT_EQ(readFileBytes(file("loads.txt")), cp1251(kept));
    open(editor, file("loads.txt"), 1);
    EXPECT_EQ(rtf->Text(), kept);
}

TEST_F(Documents, ARichTextFileNestedTooDeepIsRefusedAsDamaged)
{
    const int depth = rtf::kMaxGroupDepth + 1;
    writeFileBytes(file("deep.rtf"), "{\\rtf1 " + QByteArray(depth - 1, '{') + "x" + QByteArray(depth, '}'));
    frmOtchetMain& editor = loadReport();
    type(rtf, "x");
    const State before = state(editor);
    messages.answers = {MsgAnswer::No};
    open(editor, file("deep.rtf"), 2);
    EXPECT_EQ(state(editor), before);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.last().text,
              "The file " + QDir::toNativeSeparators(file("deep.rtf")) + " is a damaged rich text document.");
    EXPECT_EQ(messages.last().icon, MsgIcon::Critical);
}

// ---- Drops ------------------------------------------------------------------------------------

TEST_F(Documents, OfSeveralDroppedFilesTheFirstOpens)
{
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        writeFileBytes(file(name), name);
    frmOtchetMain& editor = loadReport();
    EXPECT_EQ(drop(editor, *droppedFiles({file("one.txt"), file("two.txt"), file("three.txt")})), vbDropEffectCopy);
    EXPECT_EQ(rtf->Text(), "one.txt");
    expectBoundTo(editor, file("one.txt"));
    EXPECT_EQ(rtf->SelStart(), 7) << "the caret stays after the inserted text";
}

TEST_F(Documents, DroppedTextAFolderAMissingFileOrACancelChangeNothing)
{
    writeFileBytes(file("new.txt"), "new");
    QDir().mkpath(file("folder"));
    frmOtchetMain& editor = loadReport();
    const State unchanged = state(editor);

    QMimeData text;
    text.setText("dragged words");
    EXPECT_EQ(drop(editor, text), vbDropEffectNone);
    EXPECT_EQ(drop(editor, *droppedFiles({file("folder")})), vbDropEffectNone);
    EXPECT_EQ(drop(editor, *droppedFiles({file("gone.txt")})), vbDropEffectNone);
    EXPECT_FALSE(QFileInfo::exists(file("gone.txt"))) << "a file gone before the drop is not made";
    EXPECT_EQ(state(editor), unchanged);
    EXPECT_TRUE(messages.shown.empty());

    type(rtf, "x");
    const State changed = state(editor);
    messages.answers = {MsgAnswer::Cancel};
    EXPECT_EQ(drop(editor, *droppedFiles({file("new.txt")})), vbDropEffectNone);
    EXPECT_EQ(state(editor), changed);
    EXPECT_EQ(messages.texts(), QStringList{kChangedQuestion});

    messages.answers = {MsgAnswer::Yes}; // save first; its dialog is cancelled
    EXPECT_EQ(drop(editor, *droppedFiles({file("new.txt")})), vbDropEffectNone);
    EXPECT_EQ(state(editor), changed);

    messages.answers = {MsgAnswer::No};
    EXPECT_EQ(drop(editor, *droppedFiles({file("new.txt")})), vbDropEffectCopy);
    EXPECT_EQ(rtf->Text(), "new");
    EXPECT_FALSE(editor.Undo->canUndo());
}

// ---- Word-processor documents through the office ----------------------------------------------

TEST_F(Documents, ADocumentWrittenAndReadBackThroughTheOffice)
{
    if (!WordConverter().available())
        GTEST_SKIP() << "LibreOffice is not installed";
    frmOtchetMain& editor = loadReport(kCyrillic);
    saveAs(editor, file("report"), 3);
    ASSERT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
    expectBoundTo(editor, file("report.doc"));
    EXPECT_FALSE(DocChanged);
    EXPECT_TRUE(readFileBytes(file("report.doc")).startsWith("\xD0\xCF\x11\xE0")) << "a Word 97 document";

    editor.mnuFileNew_Click();
    open(editor, file("report.doc"), 3);
    EXPECT_EQ(rtf->Text(), kCyrillic);
    expectBoundTo(editor, file("report.doc"));
    EXPECT_TRUE(messages.shown.empty());

    // Saved in place after the document question.
    type(rtf, "x");
    messages.answers = {MsgAnswer::No};
    EXPECT_TRUE(editor.SaveAFile());
    EXPECT_EQ(messages.texts(), QStringList{kDocumentQuestion});
    EXPECT_FALSE(DocChanged);
    QString text, reason;
    ASSERT_TRUE(WordConverter().readText(file("report.doc"), text, reason)) << reason.toStdString();
    EXPECT_EQ(text, QString("x" + kCyrillic).replace("\r\n", "\n"));
}

} // namespace
