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
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <libintl.h>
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

// The bytes from the descriptor's position to the end of the file, at most
// `limit` of them. Room is made for the size the file had when asked and one
// byte more, so that a file that keeps its size is read into it at once and
// its end is seen without a copy.
FileRead readToEnd(int fd, qint64 expectedSize, qint64 limit)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin(expectedSize, limit)) + 1);
    for (;;) {
        if (bytes.size() > limit)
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
                       [&](const QString& name) { return !nameIsMissing(dir.filePath(name)); });
}

} // namespace

bool IsThisFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

RegularFile::RegularFile(const QString& path, Access access)
{
    const QByteArray name = QFile::encodeName(path);
    // Opening is not harmless: it runs a device's driver (a tape rewinds, a
    // serial line raises its lines) and wakes a writer waiting on a named
    // pipe. So the name is looked at first, its links followed, and what is
    // no regular file is refused without being opened.
    struct stat status {};
    if (!lookedAtRegularFile(::stat(name.constData(), &status), status))
        return;
    // O_NONBLOCK: a named pipe that took the name since it was looked at is
    // opened at once, to be refused; O_NOCTTY: a terminal never becomes the
    // program's.
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    const int fd = ::open(name.constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        refuse(errno);
        return;
    }
    auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // What opened is looked at again: it may not be what had the name.
    if (!lookedAtRegularFile(::fstat(fd, &status), status))
        return;
    // A regular file's reads and writes wait as they always do.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        refuse(errno);
        return;
    }
    closeFile.dismiss();
    fd_ = fd;
    size_ = status.st_size;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void RegularFile::refuse(int errorNumber)
{
    errorNumber_ = errorNumber;
    error_ = qt_error_string(errorNumber);
}

bool RegularFile::lookedAtRegularFile(int lookResult, const struct stat& status)
{
    if (lookResult != 0) {
        refuse(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error_ = notARegularFile(status.st_mode);
        return false;
    }
    return true;
}

FileRead RegularFile::readWhole(qint64 limit)
{
    if (fd_ < 0)
        return {false, {}, error_};
    if (size_ > limit)
        return readFailure(EFBIG);
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        return readFailure(errno);
    return readToEnd(fd_, size_, limit);
}

bool RegularFile::handTo(QFile& device, QIODevice::OpenMode mode)
{
    if (fd_ < 0 || !device.open(fd_, mode, QFileDevice::AutoCloseHandle))
        return false;
    fd_ = -1;
    return true;
}

RunError fileError(ErrNo number, const QString& path, const QString& reason)
{
    return RunError(number, describeError(number) + ": " + path.toStdString() + ": " + reason.toStdString());
}

RunError openError(const QString& path, const RegularFile& file)
{
    return fileError(file.errorNumber() == ENOENT ? ErrNo::FileNotFound : ErrNo::PathFileAccessError, path,
                     file.error());
}

FileRead readWholeFile(const QString& path, qint64 limit)
{
    RegularFile file(path);
    return file.readWhole(limit);
}

FileRead readWholeFileOrCreate(const QString& path)
{
    RegularFile file(path);
    if (file || file.errorNumber() != ENOENT)
        return file.readWhole();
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

namespace {

// The value of a field of a message catalogue's header ("Language: ru"),
// empty where the header has no such field.
std::string_view headerField(std::string_view header, std::string_view field)
{
    for (std::size_t line = 0; line < header.size();) {
        const std::size_t end = std::min(header.find('\n', line), header.size());
        const std::string_view text = header.substr(line, end - line);
        if (text.size() > field.size() && text.starts_with(field) && text[field.size()] == ':') {
            const std::size_t value = text.find_first_not_of(' ', field.size() + 1);
            return value == std::string_view::npos ? std::string_view() : text.substr(value);
        }
        line = end + 1;
    }
    return {};
}

// True when the C library gives its reasons in Russian. Its catalogue in
// use says so in its header, which the catalogue gives for the empty
// message (nothing where the C library speaks English). The reasons' script
// alone cannot tell: Ukrainian ones (LANGUAGE=uk) are Cyrillic too.
bool systemReasonsInRussian()
{
    const std::string_view header = ::dgettext("libc", "");
    const std::string_view language = headerField(header, "Language");
    if (!language.empty())
        return language == "ru" || language.starts_with("ru_") || language.starts_with("ru@");
    return headerField(header, "Language-Team").starts_with("Russian");
}

} // namespace

QString notARegularFile(unsigned mode)
{
    struct Kind {
        unsigned type; // 0: any other
        const char* english;
        const char* russian;
    };
    static constexpr Kind kKinds[] = {
        {S_IFDIR, "Is a directory, not a regular file", "Это каталог, а не обычный файл"},
        {S_IFIFO, "Is a named pipe (FIFO), not a regular file", "Это именованный канал (FIFO), а не обычный файл"},
        {S_IFCHR, "Is a character device, not a regular file", "Это символьное устройство, а не обычный файл"},
        {S_IFBLK, "Is a block device, not a regular file", "Это блочное устройство, а не обычный файл"},
        {S_IFSOCK, "Is a socket, not a regular file", "Это сокет, а не обычный файл"},
        {0, "Is not a regular file", "Это не обычный файл"},
    };
    const auto* kind = std::find_if(std::begin(kKinds), std::end(kKinds) - 1,
                                    [mode](const Kind& k) { return (mode & S_IFMT) == k.type; });
    return QString::fromUtf8(systemReasonsInRussian() ? kind->russian : kind->english);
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

QString installedEntryOf(const QString& programFolder)
{
    // The path from the program's folder to its entry comes from the
    // build's install layout.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(PELLIDOR_INSTALLED_ENTRY)));
}

// An installed program's folder is no place for data, however writable: a
// user's ~/.local/bin is on the PATH, and the catalogue's records are
// rewritten where they lie.
QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable)
{
    const bool installed = QFileInfo::exists(installedEntryOf(programFolder));
    if (!installed && (holdsAll(programFolder, fileNames) || writable(programFolder)))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

} // namespace pellidor
