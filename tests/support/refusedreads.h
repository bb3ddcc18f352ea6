// Reads of one file refused while the object lives, as the system refuses
// them: for want of permission (the file's bits let no one read it, and the
// read is made as an ordinary user, see ordinaryuser.h), or by a read that
// fails after the file opened (the name then leads to /proc/self/mem, whose
// reading from its start fails with "Input/output error" as a failing disk's
// would). Keep it around the read under test alone: while it lives the
// thread cannot write the test's own files either.
#pragma once

#include "ordinaryuser.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <optional>

namespace pellidor::test {

class RefusedReads {
public:
    enum class Cause { Permission, FailingDisk };

    RefusedReads(const QString& path, Cause cause)
        : path_(path), folder_(QFileInfo(path).absolutePath()), cause_(cause)
    {
        if (cause_ == Cause::FailingDisk) {
            real_ = QFile::rename(path_, keptPath()) && QFile::link(QStringLiteral("/proc/self/mem"), path_);
            return;
        }
        filePermissions_ = QFile::permissions(path_);
        folderPermissions_ = QFile::permissions(folder_);
        QFile::setPermissions(path_, {});
        // The ordinary user must reach the file to be refused its bytes.
        QFile::setPermissions(folder_, folderPermissions_ | QFile::ExeGroup | QFile::ExeOther);
        user_.emplace();
        real_ = user_->real();
    }
    ~RefusedReads()
    {
        if (cause_ == Cause::FailingDisk) {
            if (QFileInfo(path_).isSymLink())
                QFile::remove(path_);
            QFile::rename(keptPath(), path_);
            return;
        }
        user_.reset();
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
    QString keptPath() const { return path_ + QStringLiteral(".kept-aside"); }

    QString path_;
    QString folder_;
    Cause cause_;
    QFile::Permissions filePermissions_;
    QFile::Permissions folderPermissions_;
    std::optional<AsOrdinaryUser> user_;
    bool real_ = true;
};

} // namespace pellidor::test
