// The one way the program writes a file: the old file stays whole until the
// new bytes are on disk, and a failure is told to the caller, never passed as
// saved.
#pragma once

#include <QByteArray>
#include <QString>

namespace pellidor {

struct SaveOutcome {
    bool saved = false;
    QString error; // the system's reason, when not saved

    explicit operator bool() const { return saved; }
};

// Replaces the file at `path` (a symbolic link: the file it names) with
// `bytes`. They go to a temporary file in the same folder, which is written,
// flushed and synced and only then renamed over the target; the target keeps
// its permissions, a new file gets the usual ones. On any failure the target
// is untouched and the temporary file removed.
// Where the folder refuses a new file but the target exists and may be
// written, the target is rewritten in place: its new size is reserved on the
// disk first, so a full disk fails before a byte of it changes.
SaveOutcome saveFileSafely(const QString& path, const QByteArray& bytes);

// Failures the tests put in the save's way where the machine cannot give
// them the real thing (a full file system, a folder that refuses new files).
enum class SaveFault {
    None,
    DiskFull,           // every write and reservation fails with ENOSPC
    RefuseTemporaryFile // the folder refuses the temporary file (EACCES)
};
void setSaveFaultForTests(SaveFault fault);

} // namespace pellidor
