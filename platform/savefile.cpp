// Saves that never leave a cut file behind: a temporary file renamed over the
// target once its bytes are synced, or, where the folder takes no new file, a
// rewrite in place after the space is reserved.
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellidor {

namespace {

SaveFault injectedFault = SaveFault::None;

// Closes the descriptor it holds when it goes, unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing reports the last write-back errors on some file systems.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

SaveOutcome failure(int error)
{
    return {false, qt_error_string(error)};
}

int writeAll(int fd, const QByteArray& bytes)
{
    if (injectedFault == SaveFault::DiskFull && !bytes.isEmpty())
        return ENOSPC;
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

int syncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Disk blocks for `size` bytes, the file's length unchanged. A file system
// that cannot reserve is no failure: the writes are checked anyway.
int reserveSpace(int fd, qint64 size)
{
    if (size == 0)
        return 0;
    if (injectedFault == SaveFault::DiskFull)
        return ENOSPC;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
}

// The renamed entry survives a crash only once its folder is synced.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a save replaces: a symbolic link is followed, so that the link
// stays and the file it names gets the new bytes.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// Rewrites an existing file where its folder takes no new one.
SaveOutcome saveInPlace(const QByteArray& target, const QByteArray& bytes)
{
    Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC));
    if (!file.valid())
        return failure(errno);
    struct stat before {};
    ::fstat(file.get(), &before);
    if (const int error = reserveSpace(file.get(), bytes.size())) {
        // Gives back whatever part of the reservation was made.
        [[maybe_unused]] const int ignored = ::ftruncate(file.get(), before.st_size);
        return failure(error);
    }
    int error = writeAll(file.get(), bytes);
    if (!error && ::ftruncate(file.get(), bytes.size()) != 0)
        error = errno;
    if (!error)
        error = syncFile(file.get());
    if (!error)
        error = file.close();
    return error ? failure(error) : SaveOutcome{true, {}};
}

// Writes the bytes into a new temporary file beside the target; returns its
// name, or the error.
int writeTemporary(const QByteArray& target, const QByteArray& bytes, QByteArray& temporaryName)
{
    const QFileInfo info(QFile::decodeName(target));
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
    if (injectedFault == SaveFault::RefuseTemporaryFile)
        return EACCES;
    Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.valid())
        return errno;
    temporaryName = pattern;
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0) {
        ::fchmod(file.get(), existing.st_mode & 07777);
        [[maybe_unused]] const int ignored = ::fchown(file.get(), existing.st_uid, existing.st_gid);
    } else {
        ::fchmod(file.get(), newFileMode());
    }
    int error = writeAll(file.get(), bytes);
    if (!error)
        error = syncFile(file.get());
    if (!error)
        error = file.close();
    return error;
}

bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

SaveOutcome saveFileSafely(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(targetOf(path));
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return failure(errno);
    QByteArray temporaryName;
    const int error = writeTemporary(target, bytes, temporaryName);
    if (error) {
        if (!temporaryName.isEmpty())
            ::unlink(temporaryName.constData());
        if (refusesNewFiles(error) && ::access(target.constData(), W_OK) == 0)
            return saveInPlace(target, bytes);
        return failure(error);
    }
    if (::rename(temporaryName.constData(), target.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporaryName.constData());
        return failure(renameError);
    }
    syncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath()));
    return {true, {}};
}

void setSaveFaultForTests(SaveFault fault)
{
    injectedFault = fault;
}

} // namespace pellidor
