// A temporary folder whose permission bits forbid writing while the object
// lives. The program honours the bits also when the tests run as the
// administrator, whom the system itself would let write.
#pragma once

#include <QFile>
#include <QTemporaryDir>

namespace pellidor {

struct ReadOnlyFolder {
    QTemporaryDir dir;
    ReadOnlyFolder() { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner); }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return dir.path(); }
};

} // namespace pellidor
