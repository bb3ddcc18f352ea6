// The editor's documents: New, Open, Save, Save As, a file dropped on the
// text, the file named on the command line, and the save of the document.
// Whatever is read comes in as plain text; the editor's own font is written
// only into rich-text files.
#include "cmndlg.h"
#include "filehandler.h"
#include "files.h"
#include "frmotchetmain.h"
#include "messages.h"
#include "plaintext.h"
#include "rtf.h"
#include "savefile.h"
#include "wordconverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace pellidor {

namespace {

constexpr char kFileFilter[] =
    "Plain text (*.txt)|*.txt|Rich text (*.rtf)|*.rtf|Word Document (*.doc)|*.doc|All files (*.*)|*.*";
constexpr char kChangedQuestion[] = "The current file has changed. Do you wish to save changes ?";
constexpr char kRichTextLost[] = "Any rich text formatting in this file will be lost.";
constexpr char kDocumentLost[] = "Any document formatting in this file will be lost.";
constexpr char kOtherName[] = "Do you wish to save this file using a different name ?";
constexpr char kUntitled[] = "Untitled.txt";
constexpr char kNotSaved[] = "File not saved";
constexpr char kLoading[] = "Loading file....";
// The characters a plain-text save cannot keep are named, at most this many.
constexpr qsizetype kNamedLostCharacters = 12;
// A new document's size panel shows 2, the figure the panel starts with.
constexpr int kNewDocumentSize = 2;
// Loaded files larger than this take the editor font over the whole text.
constexpr qint64 kLargeFileBytes = 100000;

enum class FileKind { PlainText, RichText, Document };

// The kind that Save As writes for a filter index of the file filter, and the
// extension it forces on the name (none for "All files").
struct SaveKind {
    FileKind kind;
    const char* extension;
};

constexpr SaveKind kSaveKinds[] = {
    {FileKind::PlainText, "txt"}, {FileKind::RichText, "rtf"}, {FileKind::Document, "doc"}, {FileKind::PlainText, ""}};

SaveKind saveKindOf(int filterIndex)
{
    return filterIndex >= 1 && filterIndex <= 4 ? kSaveKinds[filterIndex - 1] : kSaveKinds[3];
}

// Open reads by the filter: "All files" reads everything as plain text.
FileKind openKindOf(int filterIndex)
{
    return saveKindOf(filterIndex).kind;
}

// The command line, a drop and an in-place save go by the extension.
FileKind kindOfExtension(const QString& path)
{
    const QString extension = GetFileExtension(path).toLower();
    if (extension == QLatin1String("rtf"))
        return FileKind::RichText;
    if (extension == QLatin1String("doc"))
        return FileKind::Document;
    return FileKind::PlainText;
}

// The name Save As writes: the forced extension replaces the file name's own
// or is appended when the file name has none; without a forced extension only
// a name without any gets ".txt". A dot in a folder name is no extension.
QString savedName(const QString& chosen, const QString& extension)
{
    const bool hasExtension = GetFileTitle(chosen).contains(u'.');
    if (extension.isEmpty())
        return hasExtension ? chosen : chosen + QStringLiteral(".txt");
    return hasExtension ? ChangeFileExtension(chosen, extension) : chosen + u'.' + extension;
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What reading a file gave: its text, or the message saying why there is none.
struct FileText {
    bool read = false;
    QString text;
    QString failure;
};

// True when the save went through; else the failure is reported, naming the
// file and the system's reason.
bool savedOrReported(QWidget* owner, const QString& path, const SaveOutcome& outcome)
{
    if (outcome.saved)
        return true;
    msgBox(owner, failureText(QStringLiteral("The file %1 could not be saved.").arg(shownPath(path)), outcome.error),
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

// A lost character as the question names it: itself, or its code where it
// shows nothing (controls, format characters, blanks).
QString shownCharacter(const QString& character)
{
    const char32_t code = character.toUcs4().value(0);
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
    default: return character;
    }
}

// Asks whether a plain-text save may write the characters Windows-1251
// cannot hold as "?".
bool lossAccepted(QWidget* owner, const QStringList& lost)
{
    QStringList shown;
    for (const QString& character : lost.first(qMin(lost.size(), kNamedLostCharacters)))
        shown.append(shownCharacter(character));
    QString named = shown.join(u' ');
    if (lost.size() > kNamedLostCharacters)
        named += QStringLiteral(" \u2026");
    const QString question = QStringLiteral("These characters cannot be kept in a plain text file: %1\r\n"
                                            "Save anyway, with each of them written as \"?\" ?")
                                 .arg(named);
    return msgBox(owner, question, MsgButtons::YesNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
}

// Writes the text as Windows-1251; a text the code page cannot hold whole is
// written only when the user accepts the loss.
bool writePlainText(QWidget* owner, const QString& text, const QString& path)
{
    const QStringList lost = charactersOutsideCodePage(text);
    if (!lost.isEmpty() && !lossAccepted(owner, lost))
        return false;
    return savedOrReported(owner, path, WriteTextFile(text, path));
}

// The first dropped file; empty when the data holds no local file.
QString firstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

// The question before a command replaces the document; false when the
// command must stop (Cancel, or a save that did not happen).
bool changesSavedOrDropped(frmOtchetMain& window)
{
    if (!DocChanged)
        return true;
    switch (msgBox(&window, QString::fromLatin1(kChangedQuestion), MsgButtons::YesNoCancel)) {
    case MsgAnswer::Cancel: return false;
    case MsgAnswer::Yes: return window.SaveAFile();
    default: return true;
    }
}

bool replaceConfirmed(QWidget* owner, const QString& path)
{
    const QString question = QStringLiteral("Файл «%1» уже существует.\r\nЗаменить его?").arg(shownPath(path));
    return msgBox(owner, question, MsgButtons::YesNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
}

// The message of a failed conversion, with the converter's reason after it.
QString wordConversionFailure(const QString& reason)
{
    return failureText(QString::fromLatin1(kWordConversionError), reason);
}

// Word-processor documents through the office converter, started afresh for
// each call. Reading gives the document's plain text; writing makes a new
// document of the text; false when the conversion failed.
bool WordOpenDocument(const QString& path, QString& text, QString& reason)
{
    const WaitCursor wait;
    const bool read = WordConverter().readText(path, text, reason);
    if (!read)
        qWarning("Word document %s not read: %s", qPrintable(path), qPrintable(reason));
    return read;
}

bool WordSaveDocument(QWidget* owner, const QString& path, const QString& text)
{
    QString reason;
    bool written = false;
    {
        const WaitCursor wait;
        written = WordConverter().writeText(path, text, reason);
    }
    if (!written) {
        qWarning("Word document %s not written: %s", qPrintable(path), qPrintable(reason));
        msgBox(owner, wordConversionFailure(reason), MsgButtons::Ok, MsgIcon::Critical);
    }
    return written;
}

// The message for a file the system did not let the editor read.
QString unreadableFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("The file %1 cannot be read.\r\n%2").arg(shownPath(path), reason);
}

// Why a rich-text file gives no text: the system did not let the editor read
// it, it is none, or it is a damaged one.
QString richTextFailure(const QString& path, const rtf::FileText& file)
{
    switch (file.failure) {
    case rtf::FileText::Failure::Unreadable: return unreadableFailure(path, file.reason);
    case rtf::FileText::Failure::Damaged:
        return QStringLiteral("The file %1 is a damaged rich text document.").arg(shownPath(path));
    default: return QStringLiteral("The file %1 is not a rich text document.").arg(shownPath(path));
    }
}

// One reader for the first paint, Open and the drop. A file that cannot be
// read gives no text but the message saying why, so that the caller keeps
// the document as it was.
FileText readFile(const QString& path, FileKind kind)
{
    FileText result;
    QString reason;
    switch (kind) {
    case FileKind::PlainText:
        result.read = ReadTextFile(path, result.text, reason);
        if (!result.read)
            result.failure = unreadableFailure(path, reason);
        break;
    case FileKind::RichText:
        if (const rtf::FileText file = rtf::readRtfFile(path))
            result = {true, file.text, {}};
        else
            result.failure = richTextFailure(path, file);
        break;
    case FileKind::Document:
        result.read = WordOpenDocument(path, result.text, reason);
        if (!result.read)
            result.failure = wordConversionFailure(reason);
        break;
    }
    return result;
}

// The file a command line or a drop names, in its full form; empty when the
// name names nothing to read: no such file, or a folder.
QString namedFile(const QString& name)
{
    const QString stripped = StripQuotes(name);
    if (stripped.isEmpty() || nameIsMissing(stripped) || QFileInfo(stripped).isDir())
        return {};
    const QString full = GetLongFileName(stripped);
    // A name the system does not let the editor look at has no long form:
    // the read then names it as given, made absolute.
    return full.isEmpty() ? QDir::cleanPath(QFileInfo(stripped).absoluteFilePath()) : full;
}

// Writes the whole text as the kind says; false when nothing was written
// (after a message, or a plain-text save the user declined): the old file
// then stays as it was.
bool writeFile(QWidget* owner, RichTextBox& text, const QString& path, FileKind kind)
{
    switch (kind) {
    case FileKind::PlainText:
        return writePlainText(owner, text.Text(), path);
    case FileKind::RichText:
        return savedOrReported(owner, path, text.SaveFile(path));
    case FileKind::Document:
        return WordSaveDocument(owner, path, text.Text());
    }
    return false;
}

} // namespace

// ---- The document and its file ----------------------------------------------------------

void frmOtchetMain::bindToFile(const QString& path, const QString& title)
{
    setWindowTitle(title);
    setPanelText(1, path);
    setPanelText(4, FormatFileSize(RTF->textLength()));
    RTF->Tag = path;
}

void frmOtchetMain::applyFontRule(const QString& path)
{
    if (QFileInfo(path).size() <= kLargeFileBytes)
        return;
    RTF->setSelStart(0);
    RTF->setSelLength(RTF->textLength());
    SelFont();
    RTF->setSelLength(0);
}

void frmOtchetMain::replaceText(const QString& text)
{
    RTF->setText(QString());
    SelFont();
    RTF->setSelText(text);
}

// ---- Save ---------------------------------------------------------------------------------

bool frmOtchetMain::saveUnderNewName()
{
    CmnDlgParams.Filter = QString::fromLatin1(kFileFilter);
    CmnDlgParams.Flags = kOfnReadOnly | kOfnOverwritePrompt | kOfnHideReadOnly;
    for (;;) {
        ShowSaveDialog();
        const QString chosen = CmnDlgParams.FileName;
        if (chosen.isEmpty())
            return false;
        const SaveKind saveKind = saveKindOf(CmnDlgParams.FilterIndex);
        const QString name = savedName(chosen, QString::fromLatin1(saveKind.extension));
        // The dialog asked only about the name it confirmed.
        if (name != chosen && QFileInfo::exists(name) && !replaceConfirmed(this, name))
            continue;
        if (!writeFile(this, *RTF, name, saveKind.kind))
            return false;
        DocChanged = false;
        bindToFile(name, GetFileTitle(name));
        return true;
    }
}

bool frmOtchetMain::SaveAFile()
{
    const QString path = RTF->Tag;
    if (!FileOrDriveExists(path))
        return saveUnderNewName();
    const FileKind kind = kindOfExtension(path);
    if (kind != FileKind::PlainText) {
        const QString lost = QString::fromLatin1(kind == FileKind::RichText ? kRichTextLost : kDocumentLost);
        switch (msgBox(this, lost + QStringLiteral("\r\n") + QString::fromLatin1(kOtherName),
                       MsgButtons::YesNoCancel)) {
        case MsgAnswer::Cancel: return false;
        case MsgAnswer::Yes: return saveUnderNewName();
        default: break;
        }
    }
    if (!writeFile(this, *RTF, path, kind))
        return false;
    DocChanged = false;
    return true;
}

void frmOtchetMain::mnuFileSave_Click()
{
    SaveAFile();
}

void frmOtchetMain::mnuFileSaveAs_Click()
{
    saveUnderNewName();
}

// ---- New, Open, drop ------------------------------------------------------------------------

void frmOtchetMain::mnuFileNew_Click()
{
    if (!changesSavedOrDropped(*this))
        return;
    RTF->setText(QString());
    setWindowTitle(QString::fromLatin1(kUntitled));
    setPanelText(1, QString::fromLatin1(kNotSaved));
    setPanelText(4, FormatFileSize(kNewDocumentSize));
    RTF->Tag.clear();
    SelFont();
    Undo->Reset();
    DocChanged = false;
}

void frmOtchetMain::mnuFileOpen_Click()
{
    if (!changesSavedOrDropped(*this))
        return;
    CmnDlgParams.Filter = QString::fromLatin1(kFileFilter);
    ShowOpenDialog();
    const QString path = CmnDlgParams.FileName;
    if (path.isEmpty())
        return;
    const QString title = CmnDlgParams.FileTitle;
    const FileKind kind = openKindOf(CmnDlgParams.FilterIndex);

    const QString panelBefore = panelText(1);
    setPanelText(1, QString::fromLatin1(kLoading));
    LoadingFile = true;
    repaint();
    FileText file;
    {
        const WaitCursor wait;
        const WindowUpdateLock lock(this);
        file = readFile(path, kind);
        if (file.read) {
            {
                // The whole text goes in in the editor font, as a large file
                // must have it, so the font needs no second pass over it. The
                // caret goes to the start before the text is laid out, which
                // then lays out the start first.
                const TextLayoutPause pause(RTF, file.text.size());
                replaceText(file.text);
                RTF->setSelStart(0);
            }
            bindToFile(path, title);
            Undo->Reset();
            DocChanged = false;
            RTF->setSelStart(0);
        } else {
            setPanelText(1, panelBefore);
        }
        LoadingFile = false;
        EditEnable();
    }
    if (!file.failure.isEmpty())
        msgBox(this, file.failure, MsgButtons::Ok, MsgIcon::Critical);
}

void frmOtchetMain::RTF_OLEDragDrop(const QMimeData* Data, int& Effect, int, int, float, float)
{
    // Only a file can be dropped: dragged text, a folder or a name that names
    // nothing is refused without a word.
    const QString path = namedFile(firstDroppedFile(Data));
    if (path.isEmpty() || !changesSavedOrDropped(*this)) {
        Effect = vbDropEffectNone;
        return;
    }
    const FileText file = readFile(path, kindOfExtension(path));
    if (!file.read) {
        msgBox(this, file.failure, MsgButtons::Ok, MsgIcon::Critical);
        Effect = vbDropEffectNone;
        return;
    }
    replaceText(file.text);
    bindToFile(path, GetFileTitle(path));
    Undo->Reset();
    DocChanged = false;
}

// ---- The file named on the command line ----------------------------------------------------

void frmOtchetMain::openCommandLineFile()
{
    QCoreApplication::processEvents();
    CommandLine = namedFile(CommandLine);
    // A name that names no file (nothing of that name, a folder) leaves the
    // report untitled; nothing is read.
    if (CommandLine.isEmpty())
        return;
    const QString path = CommandLine;
    const QString panelBefore = panelText(1);
    LoadingFile = true;
    FileText file;
    {
        const WaitCursor wait;
        setPanelText(1, QString::fromLatin1(kLoading));
        const WindowUpdateLock lock(this);
        // The file's text joins the report at the caret, where the report ended.
        file = readFile(path, kindOfExtension(path));
        if (file.read) {
            {
                const TextLayoutPause pause(RTF, file.text.size());
                RTF->setSelText(file.text);
                applyFontRule(path);
            }
            bindToFile(path, GetFileTitle(path));
        } else {
            setPanelText(1, panelBefore);
        }
        LoadingFile = false;
        EditEnable();
        RTF->setSelStart(0);
    }
    if (!file.failure.isEmpty())
        msgBox(this, file.failure, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace pellidor
