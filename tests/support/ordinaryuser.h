// Files handled as an ordinary user, whoever runs the tests. A run as an
// ordinary user is that user already; a run as the administrator takes, for
// the thread and while the object lives, the file-system user and group
// "nobody": the kernel then holds the thread to the permission bits and
// takes from it the administrator's rights over files (to keep set-user-ID
// at a write, to give files away, to write what the bits forbid).
// Keep it around the call under test alone: while it lives the thread cannot
// write the test's own files either, and "nobody" must be let into the
// folders on the way (search permission for everyone).
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <unistd.h>

namespace pellidor::test {

// Why a case that needs the ordinary user cannot run here.
inline constexpr char kNoOrdinaryUser[] = "the administrator cannot act as an ordinary user here";

class AsOrdinaryUser {
public:
    // The user and group "nobody", whom the administrator's thread becomes.
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    // Only when `when` holds: a table of cases needs it for some alone.
    explicit AsOrdinaryUser(bool when = true)
    {
        if (!when || !administrator())
            return;
        previousGroup_ = ::setfsgid(kNogroup);
        previousUser_ = ::setfsuid(kNobody);
        real_ = ::setfsuid(uid_t(-1)) == int(kNobody) && ::setfsgid(gid_t(-1)) == int(kNogroup);
    }
    ~AsOrdinaryUser()
    {
        // The user first: with it the administrator's rights come back.
        if (previousUser_ >= 0)
            ::setfsuid(uid_t(previousUser_));
        if (previousGroup_ >= 0)
            ::setfsgid(gid_t(previousGroup_));
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False where the machine cannot make the thread an ordinary user (an
    // administrator without the right to change the file-system user):
    // skip the case.
    bool real() const { return real_; }

    static bool administrator() { return ::geteuid() == 0; }
    // The ordinary user's ids, which its new files get.
    static uid_t user() { return administrator() ? kNobody : ::geteuid(); }
    static gid_t group() { return administrator() ? kNogroup : ::getegid(); }

private:
    int previousUser_ = -1;
    int previousGroup_ = -1;
    bool real_ = true;
};

// A temporary folder the ordinary user owns, to make files in as that user.
class OrdinaryUsersFolder {
public:
    OrdinaryUsersFolder()
    {
        if (AsOrdinaryUser::administrator())
            ok_ = ::chown(QFile::encodeName(dir_.path()).constData(), AsOrdinaryUser::user(),
                          AsOrdinaryUser::group()) == 0;
    }

    // False where the folder could not be given to the ordinary user.
    bool ok() const { return ok_ && dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool ok_ = true;
};

} // namespace pellidor::test
