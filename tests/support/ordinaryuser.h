// The thread's file-system checks made as an ordinary user's while the object
// lives. A test run as the administrator, whom the permission bits do not
// bind, switches its thread's file-system user and group to "nobody": the
// kernel then holds that thread to the bits (and drops its right to pass
// them). A test run as an ordinary user is one already and changes nothing.
// Keep it around the call under test alone: while it lives the thread cannot
// write the test's own files either, and "nobody" must be let into the
// folders on the way (search permission for everyone).
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace pellidor::test {

class AsOrdinaryUser {
public:
    // Only when `when` holds: a table of cases needs it for some alone.
    explicit AsOrdinaryUser(bool when = true)
    {
        if (!when || ::geteuid() != 0)
            return;
        previousGroup_ = ::setfsgid(kNobody);
        previousUser_ = ::setfsuid(kNobody);
        real_ = ::setfsuid(uid_t(-1)) == int(kNobody);
    }
    ~AsOrdinaryUser()
    {
        if (previousUser_ >= 0)
            ::setfsuid(uid_t(previousUser_));
        if (previousGroup_ >= 0)
            ::setfsgid(gid_t(previousGroup_));
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False where the machine cannot do it (an administrator without the
    // right to change the file-system user): skip the case.
    bool real() const { return real_; }

private:
    static constexpr unsigned kNobody = 65534;

    int previousUser_ = -1;
    int previousGroup_ = -1;
    bool real_ = true;
};

} // namespace pellidor::test
