// The things other than a regular file that can stand at a file's name: a
// named pipe, a device, a socket and a folder, each made for a test. What
// refuses them names them by their type (files_test holds the texts).
#pragma once

#include <QByteArray>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace pellidor::test {

// A special file made for a test: what it is and how to make it.
struct SpecialFile {
    const char* name;
    mode_t type;
    // Makes it at `path`; false where the machine does not let the test.
    bool (*make)(const QByteArray& path);
};

inline bool makeFifo(const QByteArray& path)
{
    return ::mkfifo(path.constData(), 0666) == 0;
}

// A null device of the test's own (root only); elsewhere a link to /dev/null,
// which whatever follows links follows to the device.
inline bool makeNullDevice(const QByteArray& path)
{
    return ::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
        || ::symlink("/dev/null", path.constData()) == 0;
}

inline bool makeSocket(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

inline bool makeFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0777) == 0;
}

inline const SpecialFile kSpecialFiles[] = {
    {"a named pipe", S_IFIFO, makeFifo},
    {"a character device", S_IFCHR, makeNullDevice},
    {"a socket", S_IFSOCK, makeSocket},
    {"a folder", S_IFDIR, makeFolder},
};

} // namespace pellidor::test
