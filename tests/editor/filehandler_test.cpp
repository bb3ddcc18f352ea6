// The editor's file and path helpers: size texts, parts of paths, quotes,
// and reading and writing text files.
#include "filebytes.h"
#include "filehandler.h"
#include "fulldisk.h"
#include "ordinaryuser.h"
#include "readonlyfolder.h"
#include "refusedreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace pellidor;
using test::readFileBytes;
using test::writeFileBytes;

namespace {

// The text ReadTextFile gives; "<failed: reason>" when it cannot read.
QString readText(const QString& path)
{
    // ReadTextFile reports success through its return value; on failure the reason is folded into
    // the returned text, so one EXPECT_EQ checks both the text and the failure message.
    QString text;
    QString reason;
    return ReadTextFile(path, text, reason) ? text : "<failed: " + reason + ">";
}

} // namespace

// Every expected text has one space on each side, and any unit above bytes prints two decimals;
// for example 1536 / 1024 gives 1,50.
TEST(FormatFileSize, EveryRow)
{
    // The tests run with a decimal comma, as on a Russian system.
    const struct {
        long long n;
        const char* text;
    } rows[] = {
        {0, " 0 bytes "},           {2, " 2 bytes "},           {1023, " 1023 bytes "},
        {-5, " -5 bytes "},         {1024, " 1,00 KB "},        {1536, " 1,50 KB "},
        {1048575, " 1024,00 KB "},  {1048576, " 1,00 MB "},     {1073741824, " 1024,00 MB "},
        {1073741825, " 1,00 GB "},  {2147483647, " 2,00 GB "},
    };
    // The unit is chosen from the raw count, not the rounded figure: 1048575 is 1023.999 KB and
    // prints as 1024,00 KB, while 1024 and 1048576 already move up a unit. The gigabyte step comes
    // one byte later: 1073741824 stays 1024,00 MB and only 1073741825 becomes 1,00 GB. Negative
    // counts stay in bytes.
    for (const auto& row : rows)
        EXPECT_EQ(FormatFileSize(row.n), row.text) << row.n;
}

TEST(PathParts, FoldersWithDotsDoNotLendTheirDot)
{
    const struct {
        const char* path;
        const char* title;
        const char* extension;
        const char* asRtf;
        const char* withoutExtension;
    } cases[] = {
        {"/home/user/report.txt", "report.txt", "txt", "/home/user/report.rtf", "/home/user/report"},
        {"/home/user/report.old.TXT", "report.old.TXT", "TXT", "/home/user/report.old.rtf", "/home/user/report.old"},
        {"/home/my.docs/report", "report", "/home/my.docs/report", "/home/my.docs/report.rtf", "/home/my.docs/report"},
        {"/home/my.docs/notes.md", "notes.md", "md", "/home/my.docs/notes.rtf", "/home/my.docs/notes"},
        {"report", "report", "report", "report.rtf", "report"},
        {"/home/user/.profile", ".profile", "profile", "/home/user/.rtf", "/home/user/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileTitle(c.path), c.title);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(ChangeFileExtension(c.path, "rtf"), c.asRtf);
        // When there is no dot after the last slash, GetFileExtension returns the whole path, as
        // in the my.docs and bare report rows. In .profile the leading dot counts as the
        // extension's dot, which leaves an empty base name.
        EXPECT_EQ(ChangeFileExtension(c.path, ""), c.withoutExtension);
    }
    // The second argument keeps the dot on the extension.
    EXPECT_EQ(GetFileExtension("/a/b.doc", true), ".doc");
}

TEST(StripQuotes, TrimsAndRemovesOneEnclosingPair)
{
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"  \"/home/user/my report.txt\"  ", "/home/user/my report.txt"},
        {"\"/home/user/a.txt", "\"/home/user/a.txt"},
        {" /home/user/a.txt\" ", "/home/user/a.txt\""},
        {"\"\"", ""},
        {"\"", ""},
        {"", ""},
        {"\"say \"hi\"\"", "say \"hi\""},
        {"plain", "plain"},
    };
    // Surrounding spaces are trimmed first. Then one quote is removed from each end, but only when
    // both ends have one. A lone quote counts as both ends and leaves nothing, and quotes inside
    // the pair stay.
    for (const auto& c : cases)
        EXPECT_EQ(StripQuotes(c.text), c.stripped) << c.text;
}

TEST(TextFiles, ReadingDecodesAndDropsAUtf16Mark)
{
    QTemporaryDir folder;
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xFF\xFE" "A\0b\0", 6), "Ab"},
        {QByteArray("\xFE\xFF\0A\0b", 6), "Ab"},
        {QByteArray("A\0B", 3), QString("A") + QChar(0) + "B"},
        {QByteArray("\xCF\xF0\xEE\xE3\xE8\xE1"), QString::fromUtf8("Прогиб")},
        {QByteArray("\xD0\x9F\xD1\x80\xD0\xBE"), QString::fromUtf8("Про")},
        {QByteArray("\xEF\xBB\xBFok"), "ok"},
        {QByteArray("line\r\nnext"), "line\r\nnext"},
    };
    // Both UTF-16 marks are read and dropped, and so is a UTF-8 mark. NUL bytes without a mark
    // stay NUL characters rather than making the file UTF-16. Bytes that form valid UTF-8 decode
    // as UTF-8, other bytes decode in the code page, and CRLF is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString path = folder.filePath("in.txt");
        // Every case writes to the same name, so the file from the previous case is removed first.
        QFile::remove(path);
        writeFileBytes(path, c.bytes);
        EXPECT_EQ(readText(path), c.text);
    }
}

TEST(TextFiles, EveryByteReadsAsTheRussianCodePageHasIt)
{
    QTemporaryDir folder;
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += char(byte);
    const QString path = folder.filePath("all.txt");
    writeFileBytes(path, bytes);
    QStringDecoder cp1251("windows-1251");
    // All 256 byte values go through one file, and the expected text comes from Qt's own
    // windows-1251 decoder rather than from a table in the test.
    EXPECT_EQ(readText(path), QString(cp1251(bytes)));
}

// A name that names nothing is created, empty; one whose creation fails (no
// such folder, a folder that takes no new file) is no document but a
// failure with the system's reason.
TEST(TextFiles, ReadingAMissingFileLeavesItEmptyOrSaysWhyItCannot)
{
    QTemporaryDir folder;
    ReadOnlyFolder readOnly;
    const struct {
        QString path;
        QString read;
        bool created;
        bool asOrdinaryUser; // the administrator could write into the read-only folder
    } cases[] = {
        {folder.filePath("missing.txt"), "", true, false},
        {folder.filePath("no/such/folder.txt"), "<failed: " + qt_error_string(ENOENT) + ">", false, false},
        {QDir(readOnly.path()).filePath("missing.txt"), "<failed: " + qt_error_string(EACCES) + ">", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString read;
        {
            // Only the read-only case asks for an ordinary user, because the administrator could
            // write into that folder. When no such user exists, GTEST_SKIP ends the test there,
            // after the two earlier cases have been checked.
            const test::AsOrdinaryUser user(c.asOrdinaryUser);
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            // The read happens inside the scope, so the user switch is undone before the checks
            // run.
            read = readText(c.path);
        }
        EXPECT_EQ(read, c.read);
        // Checking whether the file exists afterwards shows that only a missing name in an
        // existing folder leaves an empty file behind.
        EXPECT_EQ(QFileInfo(c.path).isFile(), c.created);
    }
}

// A file that exists but cannot be read gives no text, only the reason; the
// caller's text stays as it was.
TEST(TextFiles, AFileThatCannotBeReadGivesTheReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("locked.txt");
    writeFileBytes(path, "old text");
    for (const auto cause : {test::RefusedReads::Cause::Permission, test::RefusedReads::Cause::FailingDisk}) {
        QString text = "as it was";
        QString reason;
        bool read = true;
        QString expected;
        {
            const test::RefusedReads refusal(path, cause);
            // A cause that cannot be set up on this machine is skipped rather than failed.
            if (!refusal.real())
                continue;
            read = ReadTextFile(path, text, reason);
            // The expected reason is taken while the refusal is still in force, in the same scope
            // as the read.
            expected = refusal.reason();
        }
        EXPECT_FALSE(read) << expected.toStdString();
        EXPECT_EQ(reason, expected);
        EXPECT_EQ(text, "as it was");
    }
    // Neither refused read changed the file on disk.
    EXPECT_EQ(readFileBytes(path), "old text");
}

// The text replaces the file whole, through the safe save; a write that
// cannot be done says why and creates nothing.
TEST(TextFiles, WritingReplacesTheFileWithTheTextInTheRussianCodePage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("out.txt");
    writeFileBytes(path, "uvwxyz");
    EXPECT_TRUE(WriteTextFile("abc", path).saved);
    // Three new bytes replacing six old ones shows the file is rewritten whole, not overwritten in
    // place.
    EXPECT_EQ(readFileBytes(path), "abc");
    QFile::remove(path);
    EXPECT_TRUE(WriteTextFile(QString::fromUtf8("Ферма\r\n"), path).saved);
    EXPECT_EQ(readFileBytes(path), QByteArray("\xD4\xE5\xF0\xEC\xE0\r\n"));
    // Reading the written bytes back gives the original text, so writing and reading use the same
    // code page.
    EXPECT_EQ(readText(path), QString::fromUtf8("Ферма\r\n"));

    const SaveOutcome nowhere = WriteTextFile("x", folder.filePath("no/such/folder.txt"));
    EXPECT_FALSE(nowhere.saved);
    EXPECT_FALSE(nowhere.error.isEmpty());
    // The failed write created no folder along the way.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("no")));
}

TEST(TextFiles, WritingOnAFullDiskKeepsTheOldFile)
{
    FullDisk disk;
    const QString path = disk.file("out.txt");
    writeFileBytes(path, "old report");
    disk.fill();
    // The 20000 characters are written after the disk is filled, so they cannot fit.
    const SaveOutcome outcome = WriteTextFile(QString(20000, u'x'), path);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.error, qt_error_string(ENOSPC));
    EXPECT_EQ(readFileBytes(path), "old report");
}

TEST(Files, ExistenceOfFilesFoldersAndPatterns)
{
    QTemporaryDir folder;
    writeFileBytes(folder.filePath("a.txt"), "a");
    EXPECT_FALSE(FileOrDriveExists(""));
    EXPECT_TRUE(FileOrDriveExists(folder.filePath("a.txt")));
    EXPECT_TRUE(FileOrDriveExists(folder.path()));
    EXPECT_TRUE(FileOrDriveExists("/"));
    // A wildcard counts as existing when some file matches it.
    EXPECT_TRUE(FileOrDriveExists(folder.filePath("*.txt")));
    EXPECT_FALSE(FileOrDriveExists(folder.filePath("*.doc")));
    EXPECT_FALSE(FileOrDriveExists(folder.filePath("b.txt")));
    EXPECT_EQ(GetLongFileName(folder.filePath("b.txt")), "");
    // GetLongFileName gives an empty string for a missing file; for an existing one it gives the
    // cleaned path, here with the /./ removed.
    EXPECT_EQ(GetLongFileName(folder.path() + "/./a.txt"), QDir::cleanPath(folder.filePath("a.txt")));
}
