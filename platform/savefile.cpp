// Saves that never leave a cut file behind: a temporary file renamed over the
// target once its bytes are synced, or, where that cannot be, a rewrite in
// place after the space is reserved.
#include "savefile.h"

#include "files.h"
#include "numtext.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <optional>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellidor {

namespace {

SaveFault injectedFaults = SaveFault::None;
int injectedFolderSyncError = 0;
// With interruptions injected, whether the last attempt of a call was the
// interrupted one.
bool interruptedLast = false;

bool injected(SaveFault fault)
{
    return (unsigned(injectedFaults) & unsigned(fault)) != 0;
}

// One attempt of a system call. An injected interruption stands for a
// signal that comes before every other attempt.
template <typename Call>
auto attempt(Call call) -> decltype(call())
{
    if (injected(SaveFault::Interrupted) && (interruptedLast = !interruptedLast)) {
        errno = EINTR;
        return -1;
    }
    return call();
}

// Runs a system call again for as long as a signal interrupts it (a slow
// disk or a network file system lets signals through); errno is the last
// attempt's.
template <typename Call>
auto uninterrupted(Call call) -> decltype(call())
{
    for (;;) {
        const auto result = attempt(call);
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

// The system's own limit on the links followed in one path.
constexpr int kMaxLinks = 40;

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

// A failure whose system reason needs the step that met it to make sense.
SaveOutcome failure(const QString& what, int error)
{
    return {false, what + QStringLiteral(": ") + qt_error_string(error)};
}

int statOf(int fd, struct stat& status)
{
    if (injected(SaveFault::StatFails))
        return EIO;
    return ::fstat(fd, &status) == 0 ? 0 : errno;
}

// The status of a file whose new bytes are in.
int writtenStatOf(int fd, struct stat& status)
{
    if (injected(SaveFault::WrittenStatFails))
        return EIO;
    return statOf(fd, status);
}

int writeAll(int fd, const QByteArray& bytes)
{
    if (injected(SaveFault::DiskFull) && !bytes.isEmpty())
        return ENOSPC;
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = uninterrupted([&] { return ::write(fd, next, static_cast<size_t>(left)); });
        if (written < 0)
            return errno;
        next += written;
        left -= written;
    }
    return 0;
}

int syncFile(int fd)
{
    return uninterrupted([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

int truncateTo(int fd, qint64 size)
{
    return uninterrupted([&] { return ::ftruncate(fd, size); }) == 0 ? 0 : errno;
}

// Disk blocks for `size` bytes, the file's length unchanged. A file system
// that cannot reserve (EOPNOTSUPP on ext2/ext3 and many network mounts)
// gives its error like any other: then nothing is reserved.
int reserveSpace(int fd, qint64 size)
{
    if (size == 0)
        return 0;
    if (injected(SaveFault::DiskFull))
        return ENOSPC;
    if (injected(SaveFault::NoReservation))
        return EOPNOTSUPP;
    return uninterrupted([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size); }) == 0 ? 0 : errno;
}

bool outOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

bool reservationUnsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOSYS;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The answers of a folder that cannot be synced at all: one the user may
// not read cannot be opened, and some file systems sync no folder (EINVAL,
// EROFS, ENOTSUP). There the rename stands as the file system keeps it.
bool folderCannotBeSynced(int error)
{
    static constexpr int kErrors[] = {EACCES, EINVAL, EROFS, ENOTSUP};
    return std::find(std::begin(kErrors), std::end(kErrors), error) != std::end(kErrors);
}

// The renamed entry survives a crash only once its folder is synced.
int syncFolder(const QByteArray& folder)
{
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = dir.valid() ? syncFile(dir.get()) : errno;
    if (!error)
        error = dir.close();
    if (injectedFolderSyncError)
        error = injectedFolderSyncError;
    return folderCannotBeSynced(error) ? 0 : error;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// The target of a save: the path at the end of its chain of links, and
// what is there now.
struct Target {
    QByteArray path;
    bool exists = false;
    struct stat status {};
};

int readLink(const QByteArray& link, QByteArray& named)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (length < 0)
        return errno;
    if (length == buffer.size())
        return ENAMETOOLONG;
    named = buffer.left(length);
    return 0;
}

// Follows the links at `path` to the name that is none: the file a save
// replaces, or creates where the last link names nothing yet. The names are
// joined, not cleaned: ".." after a linked folder means the folder's parent.
int resolveTarget(const QString& path, Target& target)
{
    QByteArray current = QFile::encodeName(path);
    for (int links = 0;; ++links) {
        if (::lstat(current.constData(), &target.status) != 0) {
            if (errno != ENOENT)
                return errno;
            target.path = current;
            target.exists = false;
            return 0;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.path = current;
            target.exists = true;
            return 0;
        }
        if (links == kMaxLinks)
            return ELOOP;
        QByteArray named;
        if (const int error = readLink(current, named))
            return error;
        current = named.startsWith('/') ? named : folderOf(current) + '/' + named;
    }
}

// The owner, group and mode a written file is to end with.
struct Attributes {
    bool setOwner = false; // false: the file keeps the owner it has (a new one, or one rewritten in place)
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

Attributes attributesOf(const struct stat& status)
{
    return {true, status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

Attributes newFileAttributes()
{
    return {false, 0, 0, newFileMode()};
}

// What became of a written file's owner, group and mode: the system's
// reason where they are not as wanted, and the mode as read back, where the
// file's status could be asked.
struct GivenAttributes {
    int error = 0;
    std::optional<mode_t> mode;
};

// Gives a written file its owner, group and mode, once its bytes are in:
// a write by a user without the right to keep them (anyone but the
// administrator) clears set-user-ID and set-group-ID, and so does a change
// of owner, so the mode comes last. The mode read back then decides: the
// system drops set-group-ID without an error where the user is not in the
// file's group, and that is EPERM too.
GivenAttributes giveAttributes(int fd, const Attributes& wanted)
{
    struct stat now {};
    if (const int error = writtenStatOf(fd, now))
        return {error, std::nullopt};
    const bool otherOwner = wanted.setOwner && (now.st_uid != wanted.owner || now.st_gid != wanted.group);
    if (otherOwner && ::fchown(fd, wanted.owner, wanted.group) != 0)
        return {errno, mode_t(now.st_mode & 07777)};
    // Only a changed mode is set: a user who may write a file of another
    // owner may not set its mode.
    int modeError = 0;
    if ((otherOwner || (now.st_mode & 07777) != wanted.mode) && ::fchmod(fd, wanted.mode) != 0)
        modeError = errno;
    if (const int error = writtenStatOf(fd, now))
        return {error, std::nullopt};
    const mode_t mode = now.st_mode & 07777;
    if (mode == wanted.mode)
        return {0, mode};
    return {modeError ? modeError : EPERM, mode};
}

// What became of the mode of a file rewritten in place, where it is not as
// it was, in words: that it could not be read back, or the special bits it
// lost by name, or else that its permissions differ.
QString modeNotKept(const std::optional<mode_t>& now, mode_t wanted)
{
    struct Bit {
        mode_t bit;
        const char* name;
    };
    static constexpr Bit kBits[] = {
        {S_ISUID, "set-user-ID"},
        {S_ISGID, "set-group-ID"},
        {S_ISVTX, "sticky"},
    };
    if (!now)
        return QStringLiteral("its permissions could not be checked");
    QStringList names;
    for (const Bit& bit : kBits) {
        if ((wanted & ~*now & bit.bit) != 0)
            names << QString::fromLatin1(bit.name);
    }
    if (names.isEmpty() || ((*now ^ wanted) & 0777) != 0)
        return QStringLiteral("its permissions are not as they were");
    return QStringLiteral("lost its ") + names.join(QStringLiteral(" and "))
         + (names.size() > 1 ? QStringLiteral(" bits") : QStringLiteral(" bit"));
}

// Why a save is rewriting the file in place rather than replacing it.
enum class InPlaceBecause { FolderTakesNoNewFile, OwnerCannotBeKept };

QString inPlaceReason(InPlaceBecause because)
{
    return because == InPlaceBecause::FolderTakesNoNewFile
               ? QStringLiteral("The folder takes no new file")
               : QStringLiteral("A new file cannot keep this file's owner, group and permissions");
}

// Rewrites an existing file in place. Only after the space for the new bytes
// is reserved is a byte of the old ones overwritten; where the file system
// cannot reserve, the old file is left as it is. The file's mode, which the
// write may clear of set-user-ID and set-group-ID, is put back after it;
// where the system does not let the user, or the mode cannot be read back,
// the save fails and says so, though the new bytes are in.
SaveOutcome saveInPlace(const QByteArray& target, const QByteArray& bytes, InPlaceBecause because)
{
    // Opened here, not through RegularFile: the chain of links at the name
    // was followed to this one already, so a link that took its place now
    // is not followed (links among the folders on the way still are), and
    // the file is only written. No wait for a reader is made, should
    // something else have taken the looked-at file's place.
    Descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid())
        return failure(errno);
    struct stat before {};
    if (const int error = statOf(file.get(), before))
        return failure(error);
    if (!S_ISREG(before.st_mode))
        return {false, notARegularFile(before.st_mode)};
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failure(errno);
    if (const int error = reserveSpace(file.get(), bytes.size())) {
        // Gives back whatever part of the reservation was made; where none
        // can be made the file is not touched at all.
        if (!reservationUnsupported(error)) {
            [[maybe_unused]] const int ignored = truncateTo(file.get(), before.st_size);
        }
        if (outOfSpace(error))
            return failure(error);
        return failure(inPlaceReason(because) + QStringLiteral(", and the space to rewrite it in place "
                                                               "cannot be reserved"),
                       error);
    }
    int error = writeAll(file.get(), bytes);
    if (!error)
        error = truncateTo(file.get(), bytes.size());
    if (error)
        return failure(error);
    // The file keeps its owner and group: only the mode is put back.
    const Attributes wanted{.mode = mode_t(before.st_mode & 07777)};
    const GivenAttributes given = giveAttributes(file.get(), wanted);
    // The new bytes go to the disk whatever became of the mode.
    error = syncFile(file.get());
    if (!error)
        error = file.close();
    if (error)
        return failure(error);
    if (given.error)
        return failure(inPlaceReason(because) + QStringLiteral(". The file was rewritten in place, but ")
                           + modeNotKept(given.mode, wanted.mode),
                       given.error);
    return {true, {}};
}

// The system's answers to an owner or mode it will not give.
bool notPermitted(int error)
{
    return error == EPERM || error == EACCES || error == EOPNOTSUPP || error == ENOSYS;
}

// The longest name the folder takes.
qsizetype longestName(const QByteArray& folder)
{
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX);
}

// The temporary file's name beside the target, as mkostemp takes it:
// ".name.XXXXXX", where as much of the target's name is kept as lets the
// whole fit the folder's limit, cut where a character begins.
QByteArray temporaryPattern(const QByteArray& target)
{
    static constexpr char kPrefix[] = ".";
    static constexpr char kSuffix[] = ".XXXXXX";
    const QByteArray folder = folderOf(target);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const qsizetype room = longestName(folder) - qsizetype(sizeof kPrefix - 1) - qsizetype(sizeof kSuffix - 1);
    qsizetype kept = qMin(name.size(), qMax<qsizetype>(room, 0));
    while (kept > 0 && kept < name.size() && isUtf8ContinuationByte(name[kept]))
        --kept;
    return folder + '/' + kPrefix + name.left(kept) + kSuffix;
}

// The step at which the temporary file failed: made, written and synced, or
// given the target's owner, group and mode.
enum class TemporaryStep { Create, Write, Attributes };

struct TemporaryFailure {
    int error = 0;
    TemporaryStep step = TemporaryStep::Create;
};

// Writes the bytes into a new temporary file beside the target; gives its
// name, or the error and the step that met it.
TemporaryFailure writeTemporary(const Target& target, const QByteArray& bytes, QByteArray& temporaryName)
{
    QByteArray pattern = temporaryPattern(target.path);
    if (injected(SaveFault::RefuseTemporaryFile))
        return {EACCES, TemporaryStep::Create};
    Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.valid())
        return {errno, TemporaryStep::Create};
    temporaryName = pattern;
    if (const int error = writeAll(file.get(), bytes))
        return {error, TemporaryStep::Write};
    if (target.exists && injected(SaveFault::OwnerNotKept))
        return {EPERM, TemporaryStep::Attributes};
    const Attributes wanted = target.exists ? attributesOf(target.status) : newFileAttributes();
    if (const int error = giveAttributes(file.get(), wanted).error)
        return {error, TemporaryStep::Attributes};
    int error = syncFile(file.get());
    if (!error)
        error = file.close();
    return {error, TemporaryStep::Write};
}

bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

// Where the temporary file cannot stand in for the target, a target the
// user may write is rewritten in place.
std::optional<InPlaceBecause> inPlaceAfter(const TemporaryFailure& failed)
{
    if (failed.step == TemporaryStep::Create && refusesNewFiles(failed.error))
        return InPlaceBecause::FolderTakesNoNewFile;
    if (failed.step == TemporaryStep::Attributes && notPermitted(failed.error))
        return InPlaceBecause::OwnerCannotBeKept;
    return std::nullopt;
}

// Gives the written temporary file the name, unless the name is taken: a
// rename that replaces nothing, or, on a file system without one, a second
// link (which never replaces either) and the temporary name's removal.
int nameWithoutReplacing(const QByteArray& temporaryName, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, temporaryName.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    const int error = ::link(temporaryName.constData(), target.constData()) == 0 ? 0 : errno;
    ::unlink(temporaryName.constData());
    return error;
}

// Another program's file, made under the name a new file is to take.
void takeNameForTests(const QByteArray& name)
{
    Descriptor file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    [[maybe_unused]] const int error = file.valid() ? writeAll(file.get(), "another program's") : errno;
}

// The file has its name, but the name may not survive a crash.
SaveOutcome folderNotSynced(int error)
{
    return failure(QStringLiteral("The new file is in place, but its folder could not be synced to the disk"), error);
}

NewFileOutcome newFileFailure(int error)
{
    return {failure(error), error == EEXIST};
}

// Finds the file a save at `path` writes; a failure, with the reason, where
// the save is refused before a byte is written: the links cannot be
// followed, what is there is no regular file, or the user may not write it.
SaveOutcome findTarget(const QString& path, Target& target)
{
    if (const int error = resolveTarget(path, target))
        return failure(error);
    if (target.exists && !S_ISREG(target.status.st_mode))
        return {false, notARegularFile(target.status.st_mode)};
    if (target.exists && ::access(target.path.constData(), W_OK) != 0)
        return failure(errno);
    return {true, {}};
}

} // namespace

QString saveRefusal(const QString& path)
{
    Target target;
    return findTarget(path, target).error;
}

SaveOutcome saveFileSafely(const QString& path, const QByteArray& bytes)
{
    Target target;
    if (const SaveOutcome found = findTarget(path, target); !found)
        return found;
    QByteArray temporaryName;
    const TemporaryFailure failed = writeTemporary(target, bytes, temporaryName);
    if (failed.error) {
        if (!temporaryName.isEmpty())
            ::unlink(temporaryName.constData());
        const std::optional<InPlaceBecause> because = inPlaceAfter(failed);
        if (because && target.exists)
            return saveInPlace(target.path, bytes, *because);
        return failure(failed.error);
    }
    if (::rename(temporaryName.constData(), target.path.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporaryName.constData());
        return failure(renameError);
    }
    if (const int error = syncFolder(folderOf(target.path)))
        return folderNotSynced(error);
    return {true, {}};
}

NewFileOutcome createFileSafely(const QString& path, const QByteArray& bytes)
{
    Target target;
    target.path = QFile::encodeName(path);
    // A name taken already needs no temporary file, nor a folder that takes one.
    if (::lstat(target.path.constData(), &target.status) == 0)
        return newFileFailure(EEXIST);
    QByteArray temporaryName;
    if (const TemporaryFailure failed = writeTemporary(target, bytes, temporaryName); failed.error) {
        if (!temporaryName.isEmpty())
            ::unlink(temporaryName.constData());
        return newFileFailure(failed.error);
    }
    if (injected(SaveFault::NameTakenMeanwhile))
        takeNameForTests(target.path);
    if (const int error = nameWithoutReplacing(temporaryName, target.path)) {
        ::unlink(temporaryName.constData());
        return newFileFailure(error);
    }
    if (const int error = syncFolder(folderOf(target.path)))
        return {folderNotSynced(error)};
    return {{true, {}}};
}

FileInMemory::FileInMemory() : fd_(::memfd_create("pellidor", MFD_CLOEXEC))
{
    if (fd_ < 0)
        error_ = qt_error_string(errno);
}

FileInMemory::~FileInMemory()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString FileInMemory::path() const
{
    // The process's own link to its descriptor: opening it opens the file
    // in memory afresh, from its start.
    return QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

FileRead FileInMemory::read() const
{
    if (fd_ < 0)
        return {false, {}, error_};
    return readWholeFile(path());
}

void setSaveFaultForTests(SaveFault faults)
{
    injectedFaults = faults;
    interruptedLast = false;
}

void setFolderSyncErrorForTests(int error)
{
    injectedFolderSyncError = error;
}

} // namespace pellidor
