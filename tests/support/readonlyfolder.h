// A temporary folder whose permission bits forbid writing while the object
// lives; everyone may read it and enter it, so that a test run as the
// administrator can look at it as an ordinary user (ordinaryuser.h). The
// program honours the bits also when the tests run as the administrator,
// whom the system itself would let write.
#pragma once

#include <QFile>
#include <QTemporaryDir>

namespace pellidor {

struct ReadOnlyFolder {
    QTemporaryDir dir;
    ReadOnlyFolder() { setWritable(false); }
    ~ReadOnlyFolder() { setWritable(true); }
    QString path() const { return dir.path(); }

    // Lets the owner write while the test puts files in it, or forbids it again.
    void setWritable(bool writable) const
    {
        constexpr QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(dir.path(), writable ? readable | QFile::WriteOwner : readable);
    }
};

} // namespace pellidor
