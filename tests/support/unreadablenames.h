// Names in a folder that the system does not let a reader read, each with
// the reason the program gives for it: a file in a folder no one may enter,
// a link that leads to itself, a name under a file, a name too long, a named
// pipe without a writer, a character device that never ends (a link to
// /dev/zero) and a file whose reading fails part way (a link to
// /proc/self/mem, the reader's own memory, read from address 0).
#pragma once

#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <sys/stat.h>

namespace pellidor::test {

struct UnreadableName {
    const char* what;
    QString path;
    QString reason;
    // The read must be made as an ordinary user (see ordinaryuser.h): the
    // administrator may enter any folder.
    bool asOrdinaryUser = false;
};

// The names, made in a folder of the test's while the object lives, each
// ending in "." + extension. The folder is opened to everyone's search so
// that an ordinary user reaches them.
class UnreadableNames {
public:
    UnreadableNames(const QString& folder, const QString& extension) : dir_(folder)
    {
        const QString name = QStringLiteral("report.") + extension;
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeGroup | QFile::ExeOther);
        writeFileBytes(QDir(locked()).filePath(name), "text");
        QFile::setPermissions(locked(), QFile::ReadOwner | QFile::WriteOwner); // no one may enter
        const QString loop = dir_.filePath(QStringLiteral("loop.") + extension);
        QFile::link(loop, loop);
        writeFileBytes(dir_.filePath(QStringLiteral("plain")), "text");
        const QString pipe = dir_.filePath(QStringLiteral("pipe.") + extension);
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0) << pipe.toStdString();
        const QString zero = dir_.filePath(QStringLiteral("zero.") + extension);
        QFile::link(QStringLiteral("/dev/zero"), zero);
        const QString memory = dir_.filePath(QStringLiteral("memory.") + extension);
        QFile::link(QStringLiteral("/proc/self/mem"), memory);
        names_ = {
            {"a file in a folder no one may enter", QDir(locked()).filePath(name), qt_error_string(EACCES), true},
            {"a link that leads to itself", loop, qt_error_string(ELOOP)},
            {"a name under a file", dir_.filePath(QStringLiteral("plain/") + name), qt_error_string(ENOTDIR)},
            {"a name too long", dir_.filePath(QString(300, u'n') + u'.' + extension), qt_error_string(ENAMETOOLONG)},
            {"a named pipe without a writer", pipe, QStringLiteral("Is a named pipe (FIFO), not a regular file")},
            {"a character device", zero, QStringLiteral("Is a character device, not a regular file")},
            {"a read that fails part way", memory, qt_error_string(EIO)},
        };
    }
    // Lets the owner into the locked folder again, so that the test's folder can go.
    ~UnreadableNames()
    {
        QFile::setPermissions(locked(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnreadableNames(const UnreadableNames&) = delete;
    UnreadableNames& operator=(const UnreadableNames&) = delete;

    const std::vector<UnreadableName>& all() const { return names_; }

private:
    QString locked() const { return dir_.filePath(QStringLiteral("locked")); }

    QDir dir_;
    std::vector<UnreadableName> names_;
};

} // namespace pellidor::test
