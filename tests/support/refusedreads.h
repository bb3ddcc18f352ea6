// Reads of one file refused while the object lives, as the system refuses
// them: for want of permission (the file's bits let no one read it; a test
// run as the administrator, whom the bits do not bind, reads meanwhile as the
// user "nobody": its thread's file-system user, which the kernel holds to the
// bits), or by a failing disk (the injected "Input/output error" of every
// read after the file opened). Keep it around the read under test alone:
// while it lives the thread cannot write the test's own files either.
#pragma once

#include "files.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <sys/fsuid.h>
#include <unistd.h>

namespace pellidor::test {

class RefusedReads {
public:
    enum class Cause { Permission, FailingDisk };

    RefusedReads(const QString& path, Cause cause)
        : path_(path), folder_(QFileInfo(path).absolutePath()), cause_(cause)
    {
        if (cause_ == Cause::FailingDisk) {
            setReadFaultForTests(EIO);
            return;
        }
        filePermissions_ = QFile::permissions(path_);
        folderPermissions_ = QFile::permissions(folder_);
        QFile::setPermissions(path_, {});
        // The ordinary user must reach the file to be refused its bytes.
        QFile::setPermissions(folder_, folderPermissions_ | QFile::ExeGroup | QFile::ExeOther);
        if (::geteuid() == 0) {
            previousUser_ = ::setfsuid(kNobody);
            real_ = ::setfsuid(uid_t(-1)) == int(kNobody);
        }
    }
    ~RefusedReads()
    {
        if (cause_ == Cause::FailingDisk) {
            setReadFaultForTests(0);
            return;
        }
        if (previousUser_ >= 0)
            ::setfsuid(uid_t(previousUser_));
        QFile::setPermissions(path_, filePermissions_);
        QFile::setPermissions(folder_, folderPermissions_);
    }
    RefusedReads(const RefusedReads&) = delete;
    RefusedReads& operator=(const RefusedReads&) = delete;

    // False where the machine cannot refuse the read (an administrator
    // without the right to change the file-system user): skip the case.
    bool real() const { return real_; }
    // What the system says of the refused read.
    QString reason() const { return qt_error_string(cause_ == Cause::Permission ? EACCES : EIO); }

private:
    static constexpr uid_t kNobody = 65534;

    QString path_;
    QString folder_;
    Cause cause_;
    QFile::Permissions filePermissions_;
    QFile::Permissions folderPermissions_;
    int previousUser_ = -1;
    bool real_ = true;
};

} // namespace pellidor::test
