// Names in a folder that the system does not let a reader read, each with
// the reason the program gives for it: a file in a folder no one may enter,
// a link that leads to itself, a name under a file, a name too long, a named
// pipe without a writer, a character device that never ends (a link to
// /dev/zero), a file whose reading fails part way (a link to /proc/self/mem,
// the reader's own memory, read from address 0) and a socket.
#pragma once

#include "filebytes.h"
#include "files.h"
#include "ordinaryuser.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pellidor::test {

struct UnreadableName {
    const char* what;
    QString path;
    QString reason;
    // The read must be made as an ordinary user (see ordinaryuser.h): the
    // administrator may enter any folder.
    bool asOrdinaryUser = false;
    // The name opens as a regular file; its reading fails.
    bool failsOnRead = false;
};

// What a name is, without following a link: its kind, size and where a
// link leads, or the system's reason why it cannot be looked at. Taken
// before and after a command, it shows that the command left the name be.
inline QString whatIsThere(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return qt_error_string(errno);
    return QStringLiteral("kind %1 size %2 link to '%3'")
        .arg(status.st_mode & S_IFMT)
        .arg(status.st_size)
        .arg(QFile::symLinkTarget(path));
}

// For a reader of one fixed name in the folder it is given ("Index.ind"):
// every case then bears that name, in a folder of its own.
struct OneFileName {
    QString fileName;
};

// The names, made in a folder of the test's while the object lives. The
// folder is opened to everyone's search so that an ordinary user reaches
// them.
//
// A reader that waited for the pipe's writer would hold the test up for
// good. After a while the object opens the pipe for writing whenever a
// reader has it open, which frees such a reader, and fails the test: the
// test fails rather than hangs. A reader that refuses the pipe holds it for
// a moment only, long before then.
class UnreadableNames {
public:
    // Each name ends in "." + extension.
    UnreadableNames(const QString& folder, const QString& extension)
        : UnreadableNames(folder, QStringLiteral("report.") + extension,
                          [folder, extension](const QString& kind) {
                              return QDir(folder).filePath(kind + u'.' + extension);
                          })
    {
    }
    UnreadableNames(const QString& folder, const OneFileName& name)
        : UnreadableNames(folder, name.fileName, [folder, name](const QString& kind) {
              QDir(folder).mkdir(kind); // a name too long makes no folder
              return QDir(folder).filePath(kind + u'/' + name.fileName);
          })
    {
    }
    // Lets the owner into the locked folder again, so that the test's folder can go.
    ~UnreadableNames()
    {
        pipeWriter_.request_stop();
        QFile::setPermissions(locked(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnreadableNames(const UnreadableNames&) = delete;
    UnreadableNames& operator=(const UnreadableNames&) = delete;

    const std::vector<UnreadableName>& all() const { return names_; }

private:
    // How long the names live before a reader of the pipe counts as waiting
    // for its writer: far beyond any test's use of them.
    static constexpr std::chrono::seconds kPatience{60};

    UnreadableNames(const QString& folder, const QString& leaf, const std::function<QString(const QString&)>& place)
        : dir_(folder)
    {
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeGroup | QFile::ExeOther);
        const QString inLocked = QDir(locked()).filePath(leaf);
        writeFileBytes(inLocked, "text");
        QFile::setPermissions(locked(), QFile::ReadOwner | QFile::WriteOwner); // no one may enter
        const QString loop = place(QStringLiteral("loop"));
        QFile::link(loop, loop);
        writeFileBytes(dir_.filePath(QStringLiteral("plain")), "text");
        const QString pipe = place(QStringLiteral("pipe"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0) << pipe.toStdString();
        const QString zero = place(QStringLiteral("zero"));
        QFile::link(QStringLiteral("/dev/zero"), zero);
        const QString memory = place(QStringLiteral("memory"));
        QFile::link(QStringLiteral("/proc/self/mem"), memory);
        const QString socket = place(QStringLiteral("socket"));
        makeSocket(socket);
        names_ = {
            {"a file in a folder no one may enter", inLocked, qt_error_string(EACCES), true},
            {"a link that leads to itself", loop, qt_error_string(ELOOP)},
            {"a name under a file", dir_.filePath(QStringLiteral("plain/") + leaf), qt_error_string(ENOTDIR)},
            {"a name too long", place(QString(300, u'n')), qt_error_string(ENAMETOOLONG)},
            {"a named pipe without a writer", pipe, notARegularFile(S_IFIFO)},
            {"a character device", zero, notARegularFile(S_IFCHR)},
            {"a read that fails part way", memory, qt_error_string(EIO), false, true},
            {"a socket", socket, notARegularFile(S_IFSOCK)},
        };
        pipeWriter_ = std::jthread([pipe](std::stop_token stop) { freeBlockedReaders(stop, pipe); });
    }

    static void makeSocket(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path) << path.toStdString();
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path.toStdString();
        ::close(fd); // the socket's name stays
    }

    // After kPatience, opens the pipe for writing whenever a reader has it
    // open, and closes it at once: a reader blocked in its open or its read
    // then sees the end of an empty file.
    static void freeBlockedReaders(std::stop_token stop, const QString& pipe)
    {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, kPatience, [] { return false; });
        const QByteArray name = QFile::encodeName(pipe);
        while (!stop.stop_requested()) {
            // Without a reader the open fails at once (ENXIO).
            if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                ::close(fd);
                ADD_FAILURE() << "a reader waited for the writer of " << pipe.toStdString()
                              << " instead of refusing the named pipe at once";
            }
            wake.wait_for(lock, stop, std::chrono::milliseconds(50), [] { return false; });
        }
    }

    QString locked() const { return dir_.filePath(QStringLiteral("locked")); }

    QDir dir_;
    std::vector<UnreadableName> names_;
    std::jthread pipeWriter_;
};

// Runs `act` as the reader the name is for: as an ordinary user where the
// name needs one. False, with nothing run, where the machine cannot make the
// thread an ordinary user: the test then skips with kNoOrdinaryUser.
[[nodiscard]] inline bool asItsReader(const UnreadableName& name, const std::function<void()>& act)
{
    const AsOrdinaryUser user(name.asOrdinaryUser);
    if (!user.real())
        return false;
    act();
    return true;
}

} // namespace pellidor::test
