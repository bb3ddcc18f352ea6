// The safe save: a full disk, a folder that refuses new files, links and
// permissions, and the old file whole after every failure.
#include "filebytes.h"
#include "fulldisk.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pellidor {
namespace {

using test::readFileBytes;
using test::writeFileBytes;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Whatever the folder holds but the filler, which a full disk keeps there.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

const QByteArray kOldReport = QByteArray(11 * 1024, 'o');
const QByteArray kNewReport = QByteArray(20 * 1024, 'n');

TEST(SaveFile, WritesANewFileWithTheUsualPermissionsAndLeavesNothingElse)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.nsav"));
    const mode_t mask = ::umask(022);
    ::umask(mask);

    const SaveOutcome outcome = saveFileSafely(path, "Span 24\r\n");

    EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(readFileBytes(path), "Span 24\r\n");
    EXPECT_EQ(modeOf(path), 0666 & ~mask);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("design.nsav")});
}

TEST(SaveFile, ReplacesAFileKeepingItsPermissionsAndSavesAnEmptyOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.txt"));
    writeFileBytes(path, kOldReport);
    ::chmod(QFile::encodeName(path).constData(), 0640);

    ASSERT_TRUE(saveFileSafely(path, kNewReport));
    EXPECT_EQ(readFileBytes(path), kNewReport);
    EXPECT_EQ(modeOf(path), mode_t(0640));

    ASSERT_TRUE(saveFileSafely(path, QByteArray()));
    EXPECT_EQ(readFileBytes(path), QByteArray());
}

TEST(SaveFile, ThroughASymbolicLinkTheLinkStaysAndItsFileChanges)
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.txt"));
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    writeFileBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(saveFileSafely(link, "new"));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(real), "new");
}

// A full disk, filled to the last page or with a little room left so that
// the save begins and then runs out: the old file stays, byte for byte.
TEST(SaveFile, AFullDiskLeavesTheOldFileWholeAndSaysWhy)
{
    for (const qint64 leaveFree : {qint64(0), qint64(8192)}) {
        SCOPED_TRACE(leaveFree);
        FullDisk disk;
        const QString path = disk.file(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        disk.fill(leaveFree);

        const SaveOutcome outcome = saveFileSafely(path, kNewReport);

        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(readFileBytes(path), kOldReport);
        EXPECT_EQ(entriesOf(disk.path()), QStringList{QStringLiteral("report.txt")});
    }
}

TEST(SaveFile, AFolderThatRefusesNewFilesGetsTheFileRewrittenInPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.txt"));
    writeFileBytes(path, kNewReport);
    setSaveFaultForTests(SaveFault::RefuseTemporaryFile);

    const SaveOutcome shorter = saveFileSafely(path, "short");
    const SaveOutcome missing = saveFileSafely(folder.filePath(QStringLiteral("new.txt")), "x");
    setSaveFaultForTests(SaveFault::None);

    EXPECT_TRUE(shorter.saved) << shorter.error.toStdString();
    EXPECT_EQ(readFileBytes(path), "short");
    EXPECT_FALSE(missing.saved) << "a new file needs the folder";
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("new.txt"))));
}

TEST(SaveFile, AnInPlaceRewriteOnAFullDiskFailsBeforeChangingAByte)
{
    FullDisk disk;
    const QString path = disk.file(QStringLiteral("report.txt"));
    writeFileBytes(path, kOldReport);
    disk.fill();
    setSaveFaultForTests(SaveFault::RefuseTemporaryFile);
    if (!disk.real()) {
        GTEST_SKIP() << "one injected fault at a time: needs a real full disk";
    }

    const SaveOutcome outcome = saveFileSafely(path, kNewReport);

    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(readFileBytes(path), kOldReport);
}

TEST(SaveFile, PlacesThatCannotTakeTheFileAreFailuresWithAReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString cases[] = {
        folder.filePath(QStringLiteral("missing/report.txt")), // no such folder
        folder.filePath(QStringLiteral("sub")),                // a folder where the file should be
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        const SaveOutcome outcome = saveFileSafely(path, "text");
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("sub"))).isDir());
    }
}

} // namespace
} // namespace pellidor
