// The safe save: a full disk, a folder that refuses new files, links and
// permissions, and the old file whole after every failure.
#include "fileevents.h"
#include "filebytes.h"
#include "files.h"
#include "fulldisk.h"
#include "ordinaryuser.h"
#include "savefile.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <iomanip>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellidor {
namespace {

using test::AsOrdinaryUser;
using test::OrdinaryUsersFolder;
using test::kSpecialFiles;
using test::readFileBytes;
using test::writeFileBytes;

struct stat statusOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

mode_t modeOf(const QString& path)
{
    return statusOf(path).st_mode & 07777;
}

// A mode as people write it, for the messages of a failed test.
std::string octal(mode_t mode)
{
    std::ostringstream text;
    text << std::oct << std::setfill('0') << std::setw(4) << mode;
    return text.str();
}

// Faults put in the save's way for one scope.
struct InjectedFaults {
    explicit InjectedFaults(SaveFault faults) { setSaveFaultForTests(faults); }
    ~InjectedFaults() { setSaveFaultForTests(SaveFault::None); }
};

// Whatever the folder holds but the filler, which a full disk keeps there.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

const QByteArray kOldReport = QByteArray(11 * 1024, 'o');
const QByteArray kNewReport = QByteArray(20 * 1024, 'n');

// After a refused save: the old report byte for byte, and no temporary
// file left beside it.
void expectOldReportAlone(const QString& path)
{
    const QFileInfo file(path);
    EXPECT_EQ(readFileBytes(path), kOldReport);
    EXPECT_EQ(entriesOf(file.path()), QStringList{file.fileName()});
}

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
        expectOldReportAlone(path);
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
    setSaveFaultForTests(disk.real() ? SaveFault::RefuseTemporaryFile
                                     : SaveFault::RefuseTemporaryFile | SaveFault::DiskFull);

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

// ---- Links, and targets that are not files ------------------------------------------------------

TEST(SaveFile, AChainOfLinksIsFollowedToTheFileAtItsEnd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString file = folder.filePath(QStringLiteral("sub/report.txt"));
    const QString l2 = folder.filePath(QStringLiteral("l2"));
    const QString l1 = folder.filePath(QStringLiteral("l1"));
    writeFileBytes(file, "old");
    ASSERT_EQ(::symlink("sub/report.txt", QFile::encodeName(l2).constData()), 0); // relative
    ASSERT_TRUE(QFile::link(l2, l1));                                               // absolute

    const SaveOutcome outcome = saveFileSafely(l1, "new");

    EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(readFileBytes(file), "new");
    EXPECT_TRUE(S_ISLNK(statusOf(l1).st_mode));
    EXPECT_TRUE(S_ISLNK(statusOf(l2).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(l2), file);
    EXPECT_EQ(entriesOf(folder.filePath(QStringLiteral("sub"))), QStringList{QStringLiteral("report.txt")});
}

// As editors do: the link stays and names the file it named.
TEST(SaveFile, ALinkThatNamesNoFileYetCreatesTheFileItNames)
{
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    ASSERT_EQ(::symlink("later.txt", QFile::encodeName(link).constData()), 0);

    const SaveOutcome outcome = saveFileSafely(link, "text");

    EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_TRUE(S_ISLNK(statusOf(link).st_mode));
    EXPECT_EQ(readFileBytes(folder.filePath(QStringLiteral("later.txt"))), "text");
}

TEST(SaveFile, LinksInACircleAreAFailureWithAReason)
{
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a"));
    const QString b = folder.filePath(QStringLiteral("b"));
    ASSERT_EQ(::symlink("b", QFile::encodeName(a).constData()), 0);
    ASSERT_EQ(::symlink("a", QFile::encodeName(b).constData()), 0);

    const SaveOutcome outcome = saveFileSafely(a, "text");

    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.error, qt_error_string(ELOOP));
    EXPECT_TRUE(S_ISLNK(statusOf(a).st_mode));
    EXPECT_TRUE(S_ISLNK(statusOf(b).st_mode));
}

// Saves with a watchdog: a save that waits for a reader of a named pipe
// fails the test, and the test then reads the pipe to let the save go on.
SaveOutcome saveWithoutWaiting(const QString& path, const QByteArray& bytes)
{
    auto save = std::async(std::launch::async, [&] { return saveFileSafely(path, bytes); });
    if (save.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the save waits on " << path.toStdString();
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        save.wait();
        ::close(reader);
    }
    return save.get();
}

// Whether in a folder that takes the temporary file or in one that takes no
// new file, a target that is not a regular file is refused before a byte is
// written, stays what it was, and the save says what it is.
TEST(SaveFile, ATargetThatIsNotARegularFileIsRefusedAndStaysAsItWas)
{
    for (const bool folderTakesNewFiles : {true, false}) {
        for (const test::SpecialFile& special : kSpecialFiles) {
            SCOPED_TRACE(std::string(special.name) + (folderTakesNewFiles ? "" : ", folder takes no new file"));
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("report.txt"));
            ASSERT_TRUE(special.make(QFile::encodeName(path)));
            const struct stat before = statusOf(path);
            const QStringList entries = entriesOf(folder.path());
            const InjectedFaults faults(folderTakesNewFiles ? SaveFault::None : SaveFault::RefuseTemporaryFile);

            const QString refusal = saveRefusal(path);
            const SaveOutcome outcome = saveWithoutWaiting(path, kNewReport);

            EXPECT_EQ(refusal, notARegularFile(special.type)) << "the refusal a caller asks for first";
            EXPECT_FALSE(outcome.saved);
            EXPECT_EQ(outcome.error, notARegularFile(special.type));
            const struct stat after = statusOf(path);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            if (!S_ISLNK(before.st_mode)) {
                EXPECT_EQ(before.st_mode & S_IFMT, special.type);
            }
            EXPECT_EQ(entriesOf(folder.path()), entries) << "no temporary file is left";
        }
    }
}

// What a caller asks before it makes the bytes: nothing where a save may
// begin, else the reason the save itself would give.
TEST(SaveFile, TheRefusalAskedFirstIsTheSaves)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    writeFileBytes(file, kOldReport);
    const QString dangling = folder.filePath(QStringLiteral("dangling.pdf"));
    ASSERT_EQ(::symlink("later.pdf", QFile::encodeName(dangling).constData()), 0);
    const QString loop = folder.filePath(QStringLiteral("loop.pdf"));
    ASSERT_EQ(::symlink("loop.pdf", QFile::encodeName(loop).constData()), 0);
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {file, {}},
        {folder.filePath(QStringLiteral("new.pdf")), {}},
        {dangling, {}},
        {loop, qt_error_string(ELOOP)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(saveRefusal(c.path), c.refusal);
    }
    EXPECT_EQ(readFileBytes(file), kOldReport);
    EXPECT_EQ(entriesOf(folder.path()), (QStringList{QStringLiteral("dangling.pdf"), QStringLiteral("loop.pdf"),
                                                     QStringLiteral("report.pdf")}))
        << "asking creates nothing";
}

// ---- A file in memory, written by name -----------------------------------------------------------

// A library writes it by name as it writes any file: the last write, from
// its start, is what it holds.
TEST(FileInMemory, HoldsWhatWasLastWrittenUnderItsName)
{
    const FileInMemory memory;
    ASSERT_TRUE(memory) << memory.error().toStdString();
    for (const QByteArray& bytes : {QByteArray(100 * 1024, 'a'), QByteArray("%PDF-1.4 short")}) {
        QFile file(memory.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.errorString().toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const FileRead read = memory.read();
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(read.bytes, bytes);
    }
}

// ---- A rewrite in place where the space cannot be reserved ----------------------------------------

// Without a reservation the old bytes are never written over: the save is
// refused, says why and leaves the file as it was, also when it shrinks.
TEST(SaveFile, InPlaceWithoutAReservationRefusesAndKeepsTheOldFile)
{
    for (const QByteArray& bytes : {kNewReport, QByteArray("short")}) {
        SCOPED_TRACE(bytes.size());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        const struct timespec written = statusOf(path).st_mtim;
        const InjectedFaults faults(SaveFault::RefuseTemporaryFile | SaveFault::NoReservation);

        const SaveOutcome outcome = saveFileSafely(path, bytes);

        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.error, "The folder takes no new file, and the space to rewrite it in place cannot "
                                 "be reserved: " + qt_error_string(EOPNOTSUPP));
        EXPECT_EQ(readFileBytes(path), kOldReport);
        const struct timespec after = statusOf(path).st_mtim;
        EXPECT_TRUE(after.tv_sec == written.tv_sec && after.tv_nsec == written.tv_nsec) << "not touched at all";
    }
}

// A small ext2 file system, which has no fallocate: an image mounted through
// a loop device, where the machine has the tools and lets the test mount it.
class Ext2Disk {
public:
    explicit Ext2Disk(int kilobytes = 256)
    {
        QFile image(imagePath());
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(kilobytes) * 1024))
            return;
        image.close();
        if (!QDir(dir_.path()).mkdir(QStringLiteral("mnt")))
            return;
        mounted_ = run("mke2fs", {"-q", "-t", "ext2", "-F", imagePath()})
                && run("mount", {"-t", "ext2", "-o", "loop", imagePath(), path()});
    }
    ~Ext2Disk()
    {
        if (mounted_ && ::umount(QFile::encodeName(path()).constData()) != 0)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    Ext2Disk(const Ext2Disk&) = delete;
    Ext2Disk& operator=(const Ext2Disk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.filePath(QStringLiteral("mnt")); }

    // Fills the disk, leaving about `leaveFree` bytes.
    void fill(qint64 leaveFree)
    {
        QFile filler(path() + QStringLiteral("/.filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
        ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - leaveFree)));
    }

private:
    QString imagePath() const { return dir_.filePath(QStringLiteral("ext2.img")); }

    static bool run(const QString& tool, const QStringList& arguments)
    {
        QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (program.isEmpty())
            return false;
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A folder that takes no new file, even from the administrator: the
// immutable flag, which ext2 keeps.
bool makeImmutable(const QString& folder, bool immutable)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

// With nothing injected, on a file system that cannot reserve space: a
// rewrite in place that would need more room than is free (11 KB rewritten
// as 20 KB with 8 KB free), and one that would shrink the file, are both
// refused before a byte changes, in a folder that takes no new file.
TEST(SaveFile, OnAFileSystemWithoutFallocateTheOldFileStaysWhole)
{
    Ext2Disk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no ext2 image can be mounted here (needs mke2fs, a loop device and root)";
    const QString folder = disk.path() + QStringLiteral("/reports");
    const QString path = folder + QStringLiteral("/report.txt");
    writeFileBytes(path, kOldReport);

    // A folder that takes new files: the usual save, no reservation needed.
    ASSERT_TRUE(saveFileSafely(path, kOldReport));

    disk.fill(8192);
    ASSERT_TRUE(makeImmutable(folder, true));
    const SaveOutcome outcome = saveFileSafely(path, kNewReport);
    const SaveOutcome shorter = saveFileSafely(path, "short");
    ASSERT_TRUE(makeImmutable(folder, false));

    for (const SaveOutcome& refused : {outcome, shorter}) {
        EXPECT_FALSE(refused.saved);
        EXPECT_TRUE(refused.error.endsWith(qt_error_string(EOPNOTSUPP))) << refused.error.toStdString();
    }
    expectOldReportAlone(path);
}

// ---- Owner, group and mode -------------------------------------------------------------------------

// The administrator saving a file of another owner: set-user-ID and
// set-group-ID outlive the change of owner of the new file.
TEST(SaveFile, TheWholeModeAndTheOwnerAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator gives a file another owner";
    for (const mode_t mode : {mode_t(02755), mode_t(04755), mode_t(06750), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tool"));
        writeFileBytes(path, kOldReport);
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chown(name.constData(), 1234, 2345), 0);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);

        ASSERT_TRUE(saveFileSafely(path, kNewReport));

        const struct stat after = statusOf(path);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, uid_t(1234));
        EXPECT_EQ(after.st_gid, gid_t(2345));
        EXPECT_EQ(readFileBytes(path), kNewReport);
    }
}

// A user who may write a file of another owner but not give a new file that
// owner: the file is rewritten in place, keeping its owner, or, without a
// reservation, kept as it was.
TEST(SaveFile, AnOwnerANewFileCannotTakeGetsTheFileRewrittenInPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shared.txt"));
    writeFileBytes(path, kOldReport);
    const ino_t inode = statusOf(path).st_ino;
    {
        const InjectedFaults faults(SaveFault::OwnerNotKept | SaveFault::NoReservation);
        const SaveOutcome refused = saveFileSafely(path, kNewReport);
        EXPECT_FALSE(refused.saved);
        EXPECT_TRUE(refused.error.startsWith("A new file cannot keep this file's owner")) << refused.error.toStdString();
        EXPECT_EQ(readFileBytes(path), kOldReport);
    }
    const InjectedFaults faults(SaveFault::OwnerNotKept);
    const SaveOutcome outcome = saveFileSafely(path, kNewReport);
    EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(readFileBytes(path), kNewReport);
    EXPECT_EQ(statusOf(path).st_ino, inode) << "the same file, rewritten";
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("shared.txt")});
}

// A failure of fstat, as the new file takes the old one's attributes or as
// the file is opened to be rewritten in place: nothing saved, the reason
// told, the old file whole.
TEST(SaveFile, AFailedStatusQueryIsAFailedSave)
{
    for (const SaveFault faults : {SaveFault::StatFails, SaveFault::WrittenStatFails,
                                   SaveFault::StatFails | SaveFault::RefuseTemporaryFile}) {
        SCOPED_TRACE(unsigned(faults));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        const InjectedFaults injected(faults);

        const SaveOutcome outcome = saveFileSafely(path, kNewReport);

        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.error, qt_error_string(EIO));
        expectOldReportAlone(path);
    }
}

// The new file is in place, but not on the disk for sure: not saved, so
// the document stays changed and the user saves again. A folder that cannot
// be synced at all says so, and there the save is done: on a file system
// that syncs no folder, and where an ordinary user may write and enter the
// folder but not read it (mode 0333), so that it cannot be opened to be
// synced, whether the folder is the user's own or another's.
TEST(SaveFile, AFolderThatCannotBeSyncedIsAFailedSaveWhereFoldersAreSynced)
{
    enum class Folder { Readable, UnreadableOwn, UnreadableOfAnother };
    struct Case {
        const char* name;
        int injectedError; // the sync's answer; 0: the folder's own
        Folder folder;
        bool saved;
    };
    const Case cases[] = {
        {"EIO", EIO, Folder::Readable, false},
        {"EINVAL", EINVAL, Folder::Readable, true},
        {"EROFS", EROFS, Folder::Readable, true},
        {"ENOTSUP", ENOTSUP, Folder::Readable, true},
        {"the user's own folder of mode 0333", 0, Folder::UnreadableOwn, true},
        {"another's folder of mode 0333", 0, Folder::UnreadableOfAnother, true},
    };
    QStringList notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder == Folder::UnreadableOfAnother && !AsOrdinaryUser::administrator()) {
            notRun << QString::fromLatin1(c.name);
            continue;
        }
        OrdinaryUsersFolder folder;
        ASSERT_TRUE(folder.ok());
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        const QByteArray folderName = QFile::encodeName(folder.path());
        if (AsOrdinaryUser::administrator()) {
            // The file is the user's, so that the new file keeps its owner.
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), AsOrdinaryUser::user(), AsOrdinaryUser::group()), 0);
            if (c.folder == Folder::UnreadableOfAnother) {
                ASSERT_EQ(::chown(folderName.constData(), 1234, 2345), 0);
            }
        }
        if (c.folder != Folder::Readable) {
            ASSERT_EQ(::chmod(folderName.constData(), 0333), 0);
        }
        setFolderSyncErrorForTests(c.injectedError);
        SaveOutcome outcome;
        {
            const AsOrdinaryUser user(c.folder != Folder::Readable);
            if (!user.real())
                GTEST_SKIP() << "the thread cannot be made an ordinary user here";
            outcome = saveFileSafely(path, kNewReport);
        }
        setFolderSyncErrorForTests(0);
        ::chmod(folderName.constData(), 0755);

        EXPECT_EQ(outcome.saved, c.saved) << outcome.error.toStdString();
        if (!c.saved) {
            EXPECT_EQ(outcome.error.toStdString(), "The new file is in place, but its folder could not be synced to "
                                                   "the disk: " + qt_error_string(c.injectedError).toStdString());
        }
        EXPECT_EQ(readFileBytes(path), kNewReport);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("report.txt")});
    }
    if (!notRun.isEmpty())
        GTEST_SKIP() << "not run: " << notRun.join(QStringLiteral(", ")).toStdString()
                     << " (only the administrator gives a folder another owner); the other cases ran";
}

// A signal that interrupts a write, a sync or a reservation has the call
// made again, in a new file and in place alike.
TEST(SaveFile, InterruptedCallsAreMadeAgain)
{
    for (const SaveFault faults : {SaveFault::Interrupted, SaveFault::Interrupted | SaveFault::RefuseTemporaryFile}) {
        SCOPED_TRACE(unsigned(faults));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        const InjectedFaults injected(faults);

        const SaveOutcome outcome = saveFileSafely(path, kNewReport);

        EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
        EXPECT_EQ(readFileBytes(path), kNewReport);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("report.txt")});
    }
}

// ---- Long names ------------------------------------------------------------------------------------

// The names made in a folder while the object lives.
class CreatedNames {
public:
    explicit CreatedNames(const QString& folder) : events_(folder, IN_CREATE) {}

    bool watching() const { return events_.watching(); }

    QList<QByteArray> names() const
    {
        QList<QByteArray> names;
        for (const test::FileEvents::Event& event : events_.take())
            names << event.name;
        return names;
    }

private:
    test::FileEvents events_;
};

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Names up to the system's limit of 255 bytes save like any other: the
// temporary file's name, longer by its marks, takes as much of the name as
// fits, cut where a character begins.
TEST(SaveFile, ANameAtTheSystemsLimitSaves)
{
    const QByteArray names[] = {
        QByteArray(252, 'r'),
        QByteArray(255, 'r'),
        QString(127, QChar(0x044F)).toUtf8(), // "я", two bytes each: 254 bytes
    };
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.size());
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromUtf8(name));
        writeFileBytes(path, kOldReport);
        const CreatedNames created(folder.path());
        ASSERT_TRUE(created.watching());

        const SaveOutcome outcome = saveFileSafely(path, kNewReport);

        EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
        EXPECT_EQ(readFileBytes(path), kNewReport);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QString::fromUtf8(name)});
        const QList<QByteArray> temporaries = created.names();
        ASSERT_EQ(temporaries.size(), 1);
        EXPECT_TRUE(temporaries.front().startsWith('.' + name.left(200))) << temporaries.front().constData();
        EXPECT_TRUE(isUtf8(temporaries.front())) << "cut inside a character";
    }
}

// ---- The mode, saved by an ordinary user -------------------------------------------------------------

// The owner saving a file with set-user-ID or set-group-ID, whose write
// clears them, through a new file and in place (a folder that takes no new
// file): the whole mode is back.
TEST(SaveFile, AnOrdinaryOwnerKeepsTheWholeModeAlsoInPlace)
{
    const AsOrdinaryUser user;
    if (!user.real())
        GTEST_SKIP() << "the thread cannot be made an ordinary user here";
    for (const bool folderTakesNewFiles : {true, false}) {
        for (const mode_t mode : {mode_t(04755), mode_t(02755), mode_t(06750), mode_t(0640)}) {
            SCOPED_TRACE(octal(mode) + (folderTakesNewFiles ? "" : ", in place"));
            OrdinaryUsersFolder folder;
            ASSERT_TRUE(folder.ok());
            const QString path = folder.filePath(QStringLiteral("tool"));
            const QByteArray name = QFile::encodeName(path);
            writeFileBytes(path, kOldReport);
            ASSERT_EQ(::chmod(name.constData(), mode), 0);
            const ino_t inode = statusOf(path).st_ino;
            const QByteArray folderName = QFile::encodeName(folder.path());
            ASSERT_EQ(::chmod(folderName.constData(), folderTakesNewFiles ? 0755 : 0555), 0);

            const SaveOutcome outcome = saveFileSafely(path, kNewReport);

            ::chmod(folderName.constData(), 0755);
            EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
            EXPECT_EQ(octal(modeOf(path)), octal(mode));
            EXPECT_EQ(readFileBytes(path), kNewReport);
            if (!folderTakesNewFiles) {
                EXPECT_EQ(statusOf(path).st_ino, inode) << "rewritten in place";
            }
            EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("tool")});
        }
    }
}

// A group the ordinary user is not in.
gid_t aGroupOfOthers()
{
    std::vector<gid_t> groups(NGROUPS_MAX + 1);
    groups.resize(size_t(qMax(::getgroups(int(groups.size()), groups.data()), 0)));
    groups.push_back(AsOrdinaryUser::group());
    gid_t group = 1234;
    while (std::ranges::find(groups, group) != groups.end())
        ++group;
    return group;
}

// Where the mode of a file rewritten in place cannot be read back after the
// write, whichever made the save rewrite it, the save is not taken for done
// and says what is known: the new bytes are in, and the mode could not be
// checked, not that it was lost.
TEST(SaveFile, AModeThatCannotBeReadBackAfterARewriteInPlaceIsAFailedSaveThatSaysSo)
{
    const struct {
        SaveFault faults;
        const char* reason;
    } cases[] = {
        {SaveFault::RefuseTemporaryFile, "The folder takes no new file"},
        {SaveFault::OwnerNotKept, "A new file cannot keep this file's owner, group and permissions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.txt"));
        writeFileBytes(path, kOldReport);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        const ino_t inode = statusOf(path).st_ino;
        SaveOutcome outcome;
        {
            const InjectedFaults faults(c.faults | SaveFault::WrittenStatFails);
            outcome = saveFileSafely(path, kNewReport);
        }

        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.error.toStdString(), std::string(c.reason) + ". The file was rewritten in place, but its "
                                                   "permissions could not be checked: "
                                                   + qt_error_string(EIO).toStdString());
        EXPECT_EQ(readFileBytes(path), kNewReport) << "the bytes are in";
        EXPECT_EQ(statusOf(path).st_ino, inode);
        EXPECT_EQ(octal(modeOf(path)), octal(0640));
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("report.txt")});
    }
}

// Where the system does not let the user put the mode back after the write
// (set-group-ID of a group the user is not in, dropped without an error;
// set-user-ID of a file of another owner), neither the new file nor the
// rewrite in place passes for saved: the save says which bit was lost.
TEST(SaveFile, AModeTheSystemWillNotPutBackIsAFailedSaveThatSaysSo)
{
    if (!AsOrdinaryUser::administrator())
        GTEST_SKIP() << "only the administrator gives a file a group its owner is not in, or another owner";
    struct Case {
        const char* name;
        bool ownFile; // else a file of another owner, which the user's group may write
        mode_t mode;
        const char* lost;
    };
    const Case cases[] = {
        {"set-group-ID, not in the group", true, 02755, "set-group-ID bit"},
        {"set-user-ID, another owner", false, 04775, "set-user-ID bit"},
    };
    const gid_t others = aGroupOfOthers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrdinaryUsersFolder folder;
        ASSERT_TRUE(folder.ok());
        const QString path = folder.filePath(QStringLiteral("tool"));
        const QByteArray name = QFile::encodeName(path);
        writeFileBytes(path, kOldReport);
        const uid_t owner = c.ownFile ? AsOrdinaryUser::user() : uid_t(1234);
        const gid_t group = c.ownFile ? others : AsOrdinaryUser::group();
        ASSERT_EQ(::chown(name.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        if (c.ownFile) {
            // A new file in the folder gets the file's group: only the mode
            // read back tells the loss.
            const QByteArray folderName = QFile::encodeName(folder.path());
            ASSERT_EQ(::chown(folderName.constData(), AsOrdinaryUser::user(), group), 0);
            ASSERT_EQ(::chmod(folderName.constData(), 02775), 0);
        }
        const ino_t inode = statusOf(path).st_ino;
        SaveOutcome outcome;
        {
            const AsOrdinaryUser user;
            if (!user.real())
                GTEST_SKIP() << "the thread cannot be made an ordinary user here";
            outcome = saveFileSafely(path, kNewReport);
        }

        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.error.toStdString(), "A new file cannot keep this file's owner, group and permissions. The "
                                               "file was rewritten in place, but lost its "
                                                   + std::string(c.lost) + ": " + qt_error_string(EPERM).toStdString());
        EXPECT_EQ(readFileBytes(path), kNewReport) << "the bytes are in";
        EXPECT_EQ(octal(modeOf(path)), octal(c.mode & ~mode_t(06000)));
        EXPECT_EQ(statusOf(path).st_ino, inode);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("tool")});
    }
}

// ---- A new file, never over anything ---------------------------------------------------------

TEST(CreateFile, WritesANewFileWithTheUsualPermissionsAndLeavesNothingElse)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Lumbrix plain text.txt"));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const QByteArray& bytes : {QByteArray(), kNewReport}) {
        QFile::remove(path);
        const NewFileOutcome outcome = createFileSafely(path, bytes);
        EXPECT_TRUE(outcome) << outcome.error.toStdString();
        EXPECT_FALSE(outcome.nameTaken);
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(modeOf(path), 0666 & ~mask);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("Lumbrix plain text.txt")});
    }
}

// Whatever has the name keeps it: a file its bytes, a link (one to nothing
// too, which a save would follow) what it names, and no special file is
// opened or replaced.
TEST(CreateFile, WhatHasTheNameAlreadyStaysAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("taken"));
    const QByteArray name = QFile::encodeName(path);
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
    struct Taker {
        const char* what;
        std::function<bool()> make;
    };
    std::vector<Taker> takers{
        {"a file", [&] { return writeFileBytes(path, kOldReport), true; }},
        {"a link to nothing", [&] { return QFile::link(elsewhere, path); }},
        {"a link to a file", [&] { return writeFileBytes(elsewhere, kOldReport), QFile::link(elsewhere, path); }},
    };
    for (const test::SpecialFile& special : kSpecialFiles)
        takers.push_back({special.name, [&] { return special.make(name); }});
    for (const Taker& taker : takers) {
        SCOPED_TRACE(taker.what);
        QDir(path).removeRecursively();
        QFile::remove(path);
        QFile::remove(elsewhere);
        if (!taker.make())
            continue;
        const struct stat before = statusOf(path);
        const QStringList entries = entriesOf(folder.path());

        const NewFileOutcome outcome = createFileSafely(path, kNewReport);

        EXPECT_FALSE(outcome);
        EXPECT_TRUE(outcome.nameTaken);
        EXPECT_EQ(outcome.error, qt_error_string(EEXIST));
        struct stat after {};
        ASSERT_EQ(::lstat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(entriesOf(folder.path()), entries) << "no temporary file left";
        if (QFileInfo(elsewhere).isFile() || QFileInfo(path).isFile()) {
            EXPECT_EQ(readFileBytes(QFileInfo(path).isSymLink() ? elsewhere : path), kOldReport);
        }
        EXPECT_EQ(QFileInfo::exists(elsewhere), QString(taker.what) == "a link to a file");
    }
}

// A file that takes the name while the new one's bytes are written is not
// replaced either.
TEST(CreateFile, AFileThatTakesTheNameMeanwhileStays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.txt"));
    const InjectedFaults faults(SaveFault::NameTakenMeanwhile);
    const NewFileOutcome outcome = createFileSafely(path, kNewReport);
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(outcome.nameTaken);
    EXPECT_EQ(readFileBytes(path), "another program's");
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("new.txt")});
}

// A full disk, or a folder that takes no new file: the reason, and no name
// made, no temporary file left.
TEST(CreateFile, AFileThatCannotBeMadeIsAFailureWithTheReason)
{
    {
        FullDisk disk;
        disk.fill();
        const NewFileOutcome outcome = createFileSafely(disk.file(QStringLiteral("new.txt")), kNewReport);
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.nameTaken);
        EXPECT_FALSE(outcome.error.isEmpty());
        EXPECT_EQ(entriesOf(disk.path()), QStringList{});
    }
    OrdinaryUsersFolder folder;
    ASSERT_TRUE(folder.ok());
    const QByteArray folderName = QFile::encodeName(folder.path());
    writeFileBytes(folder.filePath(QStringLiteral("taken.txt")), kOldReport);
    ASSERT_EQ(::chmod(folderName.constData(), 0555), 0);
    NewFileOutcome outcome, taken;
    {
        const AsOrdinaryUser user;
        if (!user.real()) {
            ::chmod(folderName.constData(), 0755);
            GTEST_SKIP() << "the thread cannot be made an ordinary user here";
        }
        outcome = createFileSafely(folder.filePath(QStringLiteral("new.txt")), kNewReport);
        taken = createFileSafely(folder.filePath(QStringLiteral("taken.txt")), kNewReport);
    }
    ::chmod(folderName.constData(), 0755);
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.nameTaken);
    EXPECT_EQ(outcome.error, qt_error_string(EACCES));
    // There a name taken already is said to be taken, not refused.
    EXPECT_FALSE(taken);
    EXPECT_TRUE(taken.nameTaken);
    EXPECT_EQ(readFileBytes(folder.filePath(QStringLiteral("taken.txt"))), kOldReport);
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("taken.txt")});
}

} // namespace
} // namespace pellidor
