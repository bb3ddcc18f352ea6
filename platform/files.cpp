// File-system questions: existence of a file, the program's folder, and the
// folder for the files the program writes.
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellidor {

namespace {

// A file that grows while it is read is read on in steps of this many bytes.
constexpr qsizetype kReadStep = qsizetype(1) << 20;

FileRead readFailure(int error)
{
    return {false, {}, qt_error_string(error)};
}

// The bytes from the descriptor's position to the end of the file. Room is
// made for the size the file had when asked and one byte more, so that a
// file that keeps its size is read into it at once and its end is seen
// without a copy.
FileRead readToEnd(int fd, qint64 expectedSize)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin(expectedSize, kMaxWholeFileBytes)) + 1);
    for (;;) {
        if (bytes.size() > kMaxWholeFileBytes)
            return readFailure(EFBIG);
        const qsizetype filled = bytes.size();
        const qsizetype room = bytes.capacity() - filled;
        const qsizetype step = room > 0 ? room : kReadStep;
        bytes.resize(filled + step);
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(step));
        if (got < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        if (got < 0)
            return readFailure(errno);
        bytes.resize(filled + got);
        if (got == 0)
            return {true, std::move(bytes), {}};
    }
}

// Reads the file, and says whether the open found nothing of that name.
FileRead readRegularFile(const QString& path, bool& nothingThere)
{
    nothingThere = false;
    // Opened without waiting, so that a named pipe without a writer does not
    // hold the program up before it is refused; a regular file's reads do
    // not heed the flag. O_NOCTTY: a terminal named here never becomes the
    // program's own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        nothingThere = errno == ENOENT;
        return readFailure(errno);
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return readFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {false, {}, notARegularFile(status.st_mode)};
    if (status.st_size > kMaxWholeFileBytes)
        return readFailure(EFBIG);
    return readToEnd(fd, status.st_size);
}

bool inGroup(uint group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The write bit that applies to the user running the program: the owner's,
// the group's or everyone else's.
bool permissionBitsAllowWriting(const QFileInfo& folder)
{
    const QFileDevice::Permissions bits = folder.permissions();
    if (folder.ownerId() == ::geteuid())
        return bits.testFlag(QFileDevice::WriteOwner);
    if (inGroup(folder.groupId()))
        return bits.testFlag(QFileDevice::WriteGroup);
    return bits.testFlag(QFileDevice::WriteOther);
}

// A read-only file system refuses what the bits allow: try it.
bool fileCanBeCreatedIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

bool holdsAll(const QString& folder, const QStringList& fileNames)
{
    const QDir dir(folder);
    return std::all_of(fileNames.begin(), fileNames.end(),
                       [&](const QString& name) { return IsThisFileExists(dir.filePath(name)); });
}

} // namespace

bool IsThisFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

FileRead readWholeFile(const QString& path)
{
    bool nothingThere = false;
    return readRegularFile(path, nothingThere);
}

FileRead readWholeFileOrCreate(const QString& path)
{
    bool nothingThere = false;
    FileRead file = readRegularFile(path, nothingThere);
    if (file || !nothingThere)
        return file;
    // O_EXCL: a file that took the name since the read is never emptied.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd >= 0) {
        ::close(fd);
        return {true, {}, {}};
    }
    if (errno != EEXIST)
        return readFailure(errno);
    // The name is taken after all: a file came meanwhile, or it is a link to
    // nothing. What is there now is read (a link to nothing: "No such file").
    return readWholeFile(path);
}

bool nameIsMissing(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

QString notARegularFile(unsigned mode)
{
    struct Kind {
        unsigned type;
        const char* text;
    };
    static constexpr Kind kKinds[] = {
        {S_IFDIR, "Is a directory, not a regular file"},
        {S_IFIFO, "Is a named pipe (FIFO), not a regular file"},
        {S_IFCHR, "Is a character device, not a regular file"},
        {S_IFBLK, "Is a block device, not a regular file"},
        {S_IFSOCK, "Is a socket, not a regular file"},
    };
    for (const Kind& kind : kKinds) {
        if ((mode & S_IFMT) == kind.type)
            return QString::fromLatin1(kind.text);
    }
    return QStringLiteral("Is not a regular file");
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool folderWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && permissionBitsAllowWriting(info) &&
           fileCanBeCreatedIn(folder);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable)
{
    if (holdsAll(programFolder, fileNames) || writable(programFolder))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

} // namespace pellidor
