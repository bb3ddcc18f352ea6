// Word documents through LibreOffice: the real conversion both ways where the
// office is installed, and every way a conversion can fail with a stand-in
// program.
#include "fakeoffice.h"
#include "filebytes.h"
#include "files.h"
#include "fulldisk.h"
#include "rtf.h"
#include "wordconverter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

using namespace pellidor;
using test::readFileBytes;
using test::writeFileBytes;
using namespace std::chrono_literals;

namespace {

// A stand-in for the office program: a script with the given body.
QString fakeOffice(const QTemporaryDir& dir, const QByteArray& body)
{
    // Every call writes the same file name in the given folder, so a later fake office replaces
    // the earlier script, and converters made before it run the new body.
    const QString path = dir.filePath("fake-office");
    test::writeScript(path, body);
    return path;
}

// The report mixes Cyrillic, a tab, an empty line, guillemets, a dash and a percent sign on
// '\n'-separated lines, so a round trip tests the encoding, tabs and blank paragraphs together.
const QString kReport = QString::fromUtf16(u"Отчет расчета фермы\nПролет 24 м;\tвысота 3,15 м\n\n«Итог»: ёЁ — 100 %");

class OfficeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp keeps the test body from running, so machines without the office
        // report these tests as skipped, not failed.
        if (!office.available())
            GTEST_SKIP() << "LibreOffice is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // The office's first start in a fresh profile is slow on a loaded machine;
    // these tests are about what it writes, not about the user's time limit.
    WordConverter office{WordConverter::findOfficeProgram(), 120s};
    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir dir;
};

TEST_F(OfficeTest, WritesAWord97DocumentAndReadsItBack)
{
    // Folders with dots, blanks, quotes and shell characters in the names.
    const QString folder = dir.filePath(QString::fromUtf16(u"папка.v2/it's $(touch pwned)"));
    // mkpath creates both levels of the folder at once.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QString::fromUtf16(u"/отчет 1.doc");
    // The old file is longer than nothing and unrelated, so a write that left old bytes past the
    // new end would fail the signature check or the read-back.
    writeFileBytes(path, "an older, longer file that the new document replaces entirely");

    QString reason;
    // The text goes in with CRLF line ends; readText is expected to hand back the '\n' form of
    // kReport.
    ASSERT_TRUE(office.writeText(path, QString(kReport).replace("\n", "\r\n"), reason)) << reason.toStdString();
    // Compares the first four bytes with the OLE compound file signature named in the message.
    EXPECT_TRUE(readFileBytes(path).startsWith("\xD0\xCF\x11\xE0")) << "a Word 97 file is an OLE compound file";
    // Exactly one file is left in the folder: the conversion leaves no temporary or side files
    // beside the target.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromUtf16(u"отчет 1.doc")});

    // A sentinel value: a read that reported success without assigning would fail the comparison
    // below.
    QString text = "unchanged";
    ASSERT_TRUE(office.readText(path, text, reason)) << reason.toStdString();
    EXPECT_EQ(text, kReport);
    // If the path had been run through a shell, the command substitution in the folder name would
    // have made this file in the working directory or in the folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    EXPECT_FALSE(QFile::exists(folder + "/pwned"));
}

TEST_F(OfficeTest, AnRtfWrittenByTheEditorOpensInWriterWithItsTextAndFormatting)
{
    QTextDocument report;
    // Parts without a size of their own are expected back at this 9 pt default, and every checked
    // character in the Lucida Console family.
    report.setDefaultFont(QFont("Lucida Console", 9));
    QTextCursor cursor(&report);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(14);
    heading.setForeground(QColor(255, 0, 0));
    cursor.insertText(QString::fromUtf16(u"Отчет расчета фермы"), heading);
    cursor.insertBlock();
    QTextCharFormat body;
    body.setFontItalic(true);
    // section('\n', 1) takes every line of kReport after its first, which is the heading's text;
    // each line becomes a paragraph of italic body text.
    cursor.insertText(kReport.section('\n', 1).replace('\n', QChar::ParagraphSeparator), body);
    const QString path = dir.filePath("report.rtf");
    // characterCount() counts the document's closing paragraph separator, so the end passed stops
    // one character short of it.
    writeFileBytes(path, rtf::toRtf(report, 0, report.characterCount() - 1));

    QString reason;
    // convert returns the path of the converted file in the given output folder, or an empty
    // string with the reason set.
    const QString text = office.convert(path, "txt:Text (encoded):UTF8", dir.filePath("txt"), reason);
    ASSERT_FALSE(text.isEmpty()) << reason.toStdString();
    // The office's byte order mark is removed before the comparison.
    EXPECT_EQ(QString::fromUtf8(readFileBytes(text)).remove(QChar::ByteOrderMark),
              report.toPlainText() + "\n"); // the office ends every paragraph with a line break

    // Writer's own RTF of the document, read back, has the formatting ours had.
    const QString again = office.convert(path, "rtf", dir.filePath("rtf"), reason);
    ASSERT_FALSE(again.isEmpty()) << reason.toStdString();
    QTextDocument copy;
    QTextCursor copyCursor(&copy);
    // insertRtf returns false when the RTF cannot be read.
    ASSERT_TRUE(rtf::insertRtf(copyCursor, readFileBytes(again)));
    ASSERT_EQ(copy.toPlainText(), report.toPlainText());
    // Position 0 is in the bold red heading and the other in the italic body; the cursors go one
    // past each, because QTextCursor::charFormat gives the format of the character before the
    // cursor.
    for (const int at : {0, int(report.toPlainText().indexOf(QString::fromUtf16(u"высота")))}) {
        QTextCursor original(&report), read(&copy);
        original.setPosition(at + 1);
        read.setPosition(at + 1);
        const QTextCharFormat o = original.charFormat(), r = read.charFormat();
        // Compared only as bold or not bold, not by the exact weight number.
        EXPECT_EQ(r.fontWeight() == QFont::Bold, o.fontWeight() == QFont::Bold) << at;
        EXPECT_EQ(r.fontItalic(), o.fontItalic()) << at;
        // The expected size is the character's own size where set, otherwise the 9 pt document
        // default.
        EXPECT_EQ(r.fontPointSize(), o.hasProperty(QTextFormat::FontPointSize) ? o.fontPointSize() : 9.0) << at;
        // An original without a brush has the default colour, which Writer's RTF is expected to
        // give as black.
        EXPECT_EQ(r.foreground().color(), o.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : o.foreground().color())
            << at;
        // value(0) yields an empty string when no family is set, so a missing family fails the
        // check.
        EXPECT_EQ(r.fontFamilies().toStringList().value(0), "Lucida Console") << at;
    }
}

TEST(WordConverter, FailuresGiveAReasonAndLeaveTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.doc");
    writeFileBytes(target, "the user's document");
    writeFileBytes(dir.filePath("in.doc"), "a document");

    // The hanging case's 300 ms limit must appear in the reason as 0.3 s.
    const struct {
        const char* name;
        QByteArray script; // empty: no program at all
        QString reasonPart;
        std::chrono::milliseconds timeout;
    } cases[] = {
        {"not installed", {}, "not installed", 10s},
        {"fails", "echo 'Error: source file could not be loaded'; exit 1", "could not be loaded", 10s},
        {"writes nothing", "exit 0", "wrote no document", 10s},
        {"hangs", "sleep 30", "did not finish in 0.3 s", 300ms},
    };
    // Each case is tried for both directions with one converter: the target keeps its bytes and
    // the text keeps its sentinel.
    for (const auto& c : cases) {
        // An empty script gives a converter without a program, the "not installed" case.
        const WordConverter converter(c.script.isEmpty() ? QString() : fakeOffice(dir, c.script), c.timeout);
        QString reason, text = "untouched";
        EXPECT_FALSE(converter.writeText(target, "new text", reason)) << c.name;
        EXPECT_TRUE(reason.contains(c.reasonPart)) << c.name << ": " << reason.toStdString();
        EXPECT_EQ(readFileBytes(target), "the user's document") << c.name;
        // Cleared so that the read's reason is checked on its own and not passed by text left from
        // the write.
        reason.clear();
        EXPECT_FALSE(converter.readText(dir.filePath("in.doc"), text, reason)) << c.name;
        EXPECT_TRUE(reason.contains(c.reasonPart)) << c.name << ": " << reason.toStdString();
        EXPECT_EQ(text, "untouched") << c.name;
    }
}

TEST(WordConverter, ReadTextDropsTheByteOrderMarkAndTheLastLineBreak)
{
    QTemporaryDir dir;
    const WordConverter converter(fakeOffice(dir, kCopyingOffice), 10s);
    // The input starts with a UTF-8 byte order mark, has a CRLF inside and ends with a single LF.
    writeFileBytes(dir.filePath("in.doc"), "\xEF\xBB\xBFline 1\r\n\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 2\n");
    QString reason, text;
    ASSERT_TRUE(converter.readText(dir.filePath("in.doc"), text, reason)) << reason.toStdString();
    // The CRLF becomes '\n', and both the mark and the final line break are gone.
    EXPECT_EQ(text, QString::fromUtf16(u"line 1\nстрока 2"));
}

TEST(WordConverter, ATargetThatCannotBeWrittenIsAFailure)
{
    QTemporaryDir dir;
    const WordConverter converter(fakeOffice(dir, kCopyingOffice), 10s);
    // A folder named like a document, so opening it as a file to write fails.
    QDir().mkpath(dir.filePath("folder.doc"));
    // A target in a folder that does not exist and a target that is a folder both fail with
    // "Cannot write".
    for (const QString& target : {dir.filePath("missing/report.doc"), dir.filePath("folder.doc")}) {
        QString reason;
        EXPECT_FALSE(converter.writeText(target, "text", reason)) << target.toStdString();
        EXPECT_TRUE(reason.contains("Cannot write")) << reason.toStdString();
    }
    QString reason, text;
    // A source that does not exist fails with some reason; its wording is not fixed here.
    EXPECT_FALSE(converter.readText(dir.filePath("missing.doc"), text, reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST(WordConverter, AFullDiskLeavesTheOldDocumentWhole)
{
    QTemporaryDir dir;
    const WordConverter converter(fakeOffice(dir, kCopyingOffice), 10s);
    FullDisk disk;
    const QString target = disk.file("report.doc");
    // The old document is written before the disk is filled, so it already has its space.
    const QByteArray old(9216, 'd');
    writeFileBytes(target, old);
    disk.fill();
    QString reason;
    // 20000 copies of a Cyrillic letter that takes two bytes in UTF-8: 40000 bytes of new text.
    EXPECT_FALSE(converter.writeText(target, QString(20000, u'ж'), reason));
    // Without a file system of its own the test's full disk is the save's
    // injected one, which the temporary text meets first.
    const QString failedFile = disk.real() ? "Cannot write " + target : QString("Cannot write the temporary text");
    // The reason is the failing file's name followed by the system's text for a full disk.
    EXPECT_EQ(reason, failedFile + ": " + qt_error_string(ENOSPC));
    EXPECT_EQ(readFileBytes(target), old);
    // With a real file system the filler file stays beside the report; without one there is no
    // filler, and mid(1) leaves only report.doc.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "report.doc"}).mid(disk.real() ? 0 : 1));
}

// A document the system does not let the converter read, and a converted
// file whose reading fails part way, are failures with the system's reason;
// a named pipe holds nothing up.
TEST(WordConverter, WhatCannotBeReadIsAFailureWithTheReason)
{
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("in.doc"), "a document");
    const QString pipe = dir.filePath("pipe.doc");
    // Opening a named pipe for reading waits for a writer, so the test would hang if the converter
    // opened it instead of refusing it first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    QString reason, text = "untouched";
    const WordConverter copying(fakeOffice(dir, kCopyingOffice), 10s);
    EXPECT_FALSE(copying.readText(pipe, text, reason));
    // The reason names the pipe and ends with what notARegularFile gives for the pipe's file type.
    EXPECT_EQ(reason, "Cannot read " + pipe + ": " + notARegularFile(S_IFIFO));

    // An office whose output leads to /proc/self/mem: the reader's own
    // memory, whose reading from its start fails.
    const WordConverter failing(fakeOffice(dir, kCopyingOffice + QByteArray(R"(
rm "$out/${base%.*}.$ext"; ln -s /proc/self/mem "$out/${base%.*}.$ext")")),
                                10s);
    EXPECT_FALSE(failing.readText(dir.filePath("in.doc"), text, reason));
    // The reason names the converted text, not the source document.
    EXPECT_EQ(reason, "Cannot read the converted text: " + qt_error_string(EIO));
    const QString target = dir.filePath("kept.doc");
    writeFileBytes(target, "the user's document");
    EXPECT_FALSE(failing.writeText(target, "new text", reason));
    // In the save direction the failing read is of the converted document; the target must still
    // hold its old bytes.
    EXPECT_EQ(reason, "Cannot read the converted document: " + qt_error_string(EIO));
    EXPECT_EQ(readFileBytes(target), "the user's document");
    EXPECT_EQ(text, "untouched");
}

// True while the process runs; a zombie has ended.
bool running(pid_t pid)
{
    // A process whose stat file cannot be opened has gone entirely.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name in parentheses plus one blank; the last ')' is
    // used because the name itself may contain ')' or blanks.
    const char state = line.mid(line.lastIndexOf(')') + 2, 1).at(0);
    // 'Z' is a zombie and 'X' a dead process; both count as ended.
    return state != 'Z' && state != 'X';
}

// Returns the first visible top-level widget with this object name, or nullptr when there is none.
QWidget* topLevel(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    return nullptr;
}

// An office that starts a helper, says which, and hangs. The helper's number
// is written aside and renamed into place, so the file is never seen empty.
constexpr char kHangingOffice[] = R"(sleep 60 &
helper="$(dirname "$0")/helper"
echo $! > "$helper.part" && mv "$helper.part" "$helper"
sleep 60)";

TEST(WordConverter, WaitingKeepsTheWindowsGoingAndCancelEndsTheOfficeAndItsHelpers)
{
    QTemporaryDir dir;
    // The 60 s limit is far longer than the test waits, so only Cancel can end the conversion in
    // time.
    const WordConverter converter(fakeOffice(dir, kHangingOffice), 60s);
    const QString target = dir.filePath("kept.doc");
    writeFileBytes(target, "the user's document");
    writeFileBytes(dir.filePath("in.doc"), "a document");

    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        // The helper file of the previous round is removed, so the poll waits for this round's
        // helper.
        QFile::remove(dir.filePath("helper"));
        // Runs while the converter waits: once the office has started its
        // helper, it looks at the window and presses Cancel.
        QTimer poll;
        bool seen = false;
        // The converter keeps the event loop running while it waits; this timer firing at all
        // shows that the windows keep getting their events.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = topLevel("frmWordConversion");
            // Both the window and the helper's number must be there, so Cancel is pressed only
            // after the helper's pid is on disk.
            if (!window || !QFileInfo::exists(dir.filePath("helper")))
                return;
            seen = true;
            // Stopped before the click so the handler cannot run a second time.
            poll.stop();
            EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"Документ Word"));
            EXPECT_TRUE(window->isModal());
            // An ASSERT inside the lambda returns only from the lambda, leaving Cancel unpressed.
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            auto* cancel = window->findChild<QPushButton*>("cmdCancel");
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QString::fromUtf16(u"Отмена"));
            cancel->click();
        });
        poll.start(10);

        QString reason, text = "untouched";
        const bool done = save ? converter.writeText(target, "new text", reason)
                               : converter.readText(dir.filePath("in.doc"), text, reason);
        EXPECT_FALSE(done);
        EXPECT_TRUE(seen);
        EXPECT_EQ(reason, "The conversion was cancelled");
        EXPECT_EQ(readFileBytes(target), "the user's document");
        EXPECT_EQ(text, "untouched");
        // After the call returns, the window is closed and the busy cursor is taken off again.
        EXPECT_EQ(topLevel("frmWordConversion"), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const pid_t helper = readFileBytes(dir.filePath("helper")).trimmed().toInt();
        ASSERT_GT(helper, 0);
        // Five seconds for the helper to end after being killed.
        QDeadlineTimer deadline(5000); // a killed process needs a moment to go
        while (running(helper) && !deadline.hasExpired())
            QThread::msleep(10);
        // The helper started by the office must have ended too, not only the office itself.
        EXPECT_FALSE(running(helper)) << "the office's helper was left running";
    }
}

TEST(WordConverter, TheEditorsConverterTakesTheOfficeGivenForTests)
{
    // The given office is used by every default-constructed WordConverter until it is changed
    // again.
    WordConverter::setOfficeForTests(WordConverter::Office{"/opt/fake/soffice", 2s});
    EXPECT_EQ(WordConverter().program(), "/opt/fake/soffice");
    // An empty program makes the default converter unavailable.
    WordConverter::setOfficeForTests(WordConverter::Office{QString(), 2s});
    EXPECT_FALSE(WordConverter().available());
    // nullopt restores the default: the converter looks for the office itself again.
    WordConverter::setOfficeForTests(std::nullopt);
    EXPECT_EQ(WordConverter().program(), WordConverter::findOfficeProgram());
}

TEST(WordConverter, AStartThatFailsIsReported)
{
    // A program path that does not exist fails with "could not be started".
    const WordConverter converter("/nonexistent/soffice", 1s);
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("in.doc"), "x");
    QString reason, text;
    EXPECT_FALSE(converter.readText(dir.filePath("in.doc"), text, reason));
    EXPECT_TRUE(reason.contains("could not be started")) << reason.toStdString();
}

} // namespace
