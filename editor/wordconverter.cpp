// LibreOffice as the report editor's converter of word-processor documents:
// started without a shell, with absolute paths, a throw-away profile in which
// macros cannot run, and a time limit; waited for without stopping the
// windows.
#include "wordconverter.h"

#include "files.h"
#include "messages.h"
#include "savefile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

namespace pellidor {

namespace {

// LibreOffice filter names. The part before the first colon of a convert-to target is also the
// extension that convert expects on the written file.
constexpr char kTextFilter[] = "Text (encoded):UTF8";
constexpr char kReadAsText[] = "txt:Text (encoded):UTF8";
constexpr char kWriteAsWord97[] = "doc:MS Word 97";

// Settings of the private profile: no macro of a document runs, whatever it holds.
constexpr char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/Filter/Import/VBA"><prop oor:name="Executable" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

// When set, the default constructor uses this program and time limit instead of searching PATH.
std::optional<WordConverter::Office> officeForTests;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return saveFileSafely(path, bytes).saved;
}

// The last lines the office printed, for the reason of a failure.
QString outputTail(QProcess& process)
{
    // All merged output is read, and its last three non-empty lines are joined by spaces. Without
    // output the result is empty, and withDetail then gives the bare reason.
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join(u' ');
}

QString withDetail(const QString& reason, const QString& detail)
{
    return detail.isEmpty() ? reason : reason + QStringLiteral(": ") + detail;
}

QString unifiedLineBreaks(QString text)
{
    // CR LF is replaced first, so "a\r\nb\rc" becomes "a\nb\nc"; the other order would turn each
    // CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// How the wait for the office ended.
enum class Ending { Finished, NotStarted, TimedOut, Cancelled };

// The small window over the program's windows while the office works; its
// Cancel (or closing it) runs `cancel`. None where the program has no windows.
std::unique_ptr<QDialog> progressWindow(const std::function<void()>& cancel)
{
    // Without a QApplication no window appears, and only the time limit can end a hanging
    // conversion.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto window = std::make_unique<QDialog>(Messages::boxParent(nullptr));
    window->setObjectName(QStringLiteral("frmWordConversion"));
    window->setWindowTitle(QStringLiteral("Документ Word"));
    window->setWindowModality(Qt::ApplicationModal);
    auto* text = new QLabel(QStringLiteral("Идет преобразование документа Word..."), window.get());
    auto* bar = new QProgressBar(window.get());
    bar->setRange(0, 0); // busy, no measure of progress
    auto* cancelButton = new QPushButton(QStringLiteral("Отмена"), window.get());
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(text);
    layout->addWidget(bar);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(cancelButton, &QPushButton::clicked, window.get(), &QDialog::reject);
    // Both the Cancel button and closing the dialog reject it, which runs `cancel`; the connection
    // ends with the window.
    QObject::connect(window.get(), &QDialog::rejected, window.get(), cancel);
    window->show();
    return window;
}

// Starts the office and waits for it in a local event loop, under a busy
// cursor and the progress window.
Ending runOffice(QProcess& office, const QString& program, const QStringList& arguments,
                 std::chrono::milliseconds timeout)
{
    QEventLoop loop;
    std::optional<Ending> ending;
    // Only the first ending is kept; a later one, such as finished after a cancel, only quits the
    // loop again. The loop serves as the context of every connection, so they are cut when it is
    // destroyed on return.
    const auto end = [&](Ending how) {
        if (!ending)
            ending = how;
        loop.quit();
    };
    QObject::connect(&office, &QProcess::finished, &loop, [&] { end(Ending::Finished); });
    QObject::connect(&office, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // Other process errors are ignored here; a crash still ends the wait through finished.
        if (error == QProcess::FailedToStart)
            end(Ending::NotStarted);
    });
    office.start(program, arguments, QIODevice::ReadOnly);
    // When start has already reported the failure, no timer, cursor or window is set up.
    if (ending)
        return *ending;
    QTimer::singleShot(timeout, &loop, [&] { end(Ending::TimedOut); });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        // The progress window exists only while the loop runs, and it is destroyed before the
        // cursor is restored.
        const std::unique_ptr<QDialog> progress = progressWindow([&] { end(Ending::Cancelled); });
        loop.exec();
    }
    QApplication::restoreOverrideCursor();
    // The loop quits only through `end`, which sets `ending` before quitting.
    return *ending;
}

// Ends the office and every helper it started (its own process group).
void stopOffice(QProcess& office)
{
    // A negative pid signals the whole process group made by setsid in convert. The office itself
    // is then killed and waited for up to 5 seconds.
    if (office.state() == QProcess::NotRunning)
        return;
    ::kill(-pid_t(office.processId()), SIGKILL);
    office.kill();
    office.waitForFinished(5000);
}

} // namespace

WordConverter::WordConverter()
    : WordConverter(officeForTests ? officeForTests->program : findOfficeProgram(),
                    officeForTests ? officeForTests->timeout : kDefaultTimeout)
{
}

void WordConverter::setOfficeForTests(std::optional<Office> office)
{
    officeForTests = std::move(office);
}

WordConverter::WordConverter(QString program, std::chrono::milliseconds timeout)
    : program_(std::move(program)), timeout_(timeout)
{
}

QString WordConverter::findOfficeProgram()
{
    // PATH is searched for soffice first, then libreoffice. The result is empty when neither is
    // found.
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString WordConverter::convert(const QString& input, const QString& convertTo, const QString& outputFolder,
                               QString& reason, const QString& inputFilter) const
{
    // Returns the path of the written document, or an empty string with `reason` filled in.
    if (!available()) {
        reason = QStringLiteral("LibreOffice is not installed");
        return {};
    }
    const QFileInfo source(input);
    if (!source.isFile()) {
        reason = QStringLiteral("No such file: ") + input;
        return {};
    }
    // The throw-away profile folder is removed when convert returns, after the office has finished
    // or been stopped.
    QTemporaryDir profile;
    if (!profile.isValid() || !QDir().mkpath(profile.filePath("user"))
        || !writeFile(profile.filePath("user/registrymodifications.xcu"), kProfileSettings)) {
        reason = QStringLiteral("No temporary folder for LibreOffice");
        return {};
    }

    QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString()};
    if (!inputFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inputFilter;
    // Absolute folders and files are passed, so the office's working directory does not matter.
    const QString outputDir = QFileInfo(outputFolder).absoluteFilePath();
    arguments << QStringLiteral("--convert-to") << convertTo << QStringLiteral("--outdir") << outputDir
              << source.absoluteFilePath();

    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // Its own process group: the office starts helpers that a time-out must end too.
    office.setChildProcessModifier([] { ::setsid(); });
    switch (runOffice(office, program_, arguments, timeout_)) {
    case Ending::Finished:
        break;
    case Ending::NotStarted:
        reason = withDetail(QStringLiteral("LibreOffice could not be started"), office.errorString());
        return {};
    case Ending::TimedOut:
        stopOffice(office);
        reason = QStringLiteral("LibreOffice did not finish in %1 s and was stopped")
                     .arg(QString::number(timeout_.count() / 1000.0));
        return {};
    case Ending::Cancelled:
        stopOffice(office);
        reason = QStringLiteral("The conversion was cancelled");
        return {};
    }
    // A crash or a non-zero exit code fails, with the office's last output as the detail.
    if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != 0) {
        reason = withDetail(QStringLiteral("LibreOffice failed"), outputTail(office));
        return {};
    }
    // The office reports a document it cannot load on its output, not by its exit code.
    const QString extension = convertTo.section(u':', 0, 0);
    // Example: "document.docx" converted to "txt:Text (encoded):UTF8" is expected as
    // out/document.txt.
    const QString written = QDir(outputDir).filePath(source.completeBaseName() + u'.' + extension);
    if (!QFileInfo(written).isFile()) {
        reason = withDetail(QStringLiteral("LibreOffice wrote no document"), outputTail(office));
        return {};
    }
    return written;
}

bool WordConverter::readText(const QString& path, QString& text, QString& reason) const
{
    // The work folder holds the copy and the converted text, and it is removed when readText
    // returns.
    QTemporaryDir work;
    if (!work.isValid()) {
        reason = QStringLiteral("No temporary folder for the conversion");
        return false;
    }
    // A copy under a plain name: the office neither sees an odd file name nor
    // leaves a lock file beside the user's document.
    const QString suffix = QFileInfo(path).suffix();
    // Example: "Report.v2.DOCX" is copied as "document.DOCX"; a file without a suffix becomes
    // "document".
    const QString copy = work.filePath(suffix.isEmpty() ? QStringLiteral("document") : "document." + suffix);
    const FileRead original = readWholeFile(path);
    if (!original) {
        reason = withDetail(QStringLiteral("Cannot read ") + path, original.error);
        return false;
    }
    if (const SaveOutcome copied = saveFileSafely(copy, original.bytes); !copied) {
        reason = withDetail(QStringLiteral("Cannot copy the document for the conversion"), copied.error);
        return false;
    }
    // On failure convert has already filled `reason`.
    const QString written = convert(copy, kReadAsText, work.filePath("out"), reason);
    if (written.isEmpty())
        return false;
    const FileRead result = readWholeFile(written);
    if (!result) {
        reason = withDetail(QStringLiteral("Cannot read the converted text"), result.error);
        return false;
    }
    // The text is decoded as UTF-8 and given LF-only line breaks before the byte order mark and
    // the final break are removed.
    QString converted = unifiedLineBreaks(QStringDecoder(QStringConverter::Utf8)(result.bytes));
    if (converted.startsWith(QChar::ByteOrderMark))
        converted.remove(0, 1);
    // Each paragraph ends with a line break; the last one ends the document.
    if (converted.endsWith(u'\n'))
        converted.chop(1);
    text = converted;
    return true;
}

bool WordConverter::writeText(const QString& path, const QString& text, QString& reason) const
{
    QTemporaryDir work;
    if (!work.isValid()) {
        reason = QStringLiteral("No temporary folder for the conversion");
        return false;
    }
    // The text goes in as UTF-8 with LF breaks and is read with kTextFilter, so its encoding does
    // not depend on the office's guess.
    const QString plain = work.filePath("document.txt");
    const SaveOutcome temporary = saveFileSafely(plain, unifiedLineBreaks(text).toUtf8());
    if (!temporary) {
        reason = withDetail(QStringLiteral("Cannot write the temporary text"), temporary.error);
        return false;
    }
    const QString written = convert(plain, kWriteAsWord97, work.filePath("out"), reason, kTextFilter);
    if (written.isEmpty())
        return false;
    const FileRead document = readWholeFile(written);
    if (!document) {
        reason = withDetail(QStringLiteral("Cannot read the converted document"), document.error);
        return false;
    }
    // The user's file is written only after the whole conversion has succeeded, from the bytes of
    // the converted document.
    const SaveOutcome saved = saveFileSafely(QFileInfo(path).absoluteFilePath(), document.bytes);
    if (!saved)
        reason = withDetail(QStringLiteral("Cannot write ") + path, saved.error);
    return saved.saved;
}

} // namespace pellidor
