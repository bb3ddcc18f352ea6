// The one way the program writes a file: the old file stays whole until the
// new bytes are on disk, and a failure is told to the caller, never passed as
// saved.
#pragma once

#include "files.h"

#include <QByteArray>
#include <QString>

namespace pellidor {

struct SaveOutcome {
    bool saved = false;
    QString error; // the system's reason, when not saved

    explicit operator bool() const { return saved; }
};

// Replaces the file at `path` with `bytes`. A symbolic link, or a chain of
// them, is followed to its end: the links stay and the file at the end gets
// the bytes (a link that names no file yet creates the file it names).
// Anything there that is not a regular file (a folder, a named pipe, a
// device, a socket) is refused before a byte is written.
// The bytes go to a temporary file in the same folder (named after the
// target, shortened where the name would pass the folder's limit), which is
// written, given the target's owner, group and whole mode (set-user-ID and
// set-group-ID too, for every user: they are set after the bytes, whose
// write clears them) or a new file's usual permissions, synced and only
// then renamed over the target, and the folder is synced where the file
// system syncs folders. On any failure the target is untouched and the
// temporary file removed.
// Where the folder refuses a new file, or the new file cannot be given the
// old one's owner, group and mode, the target is rewritten in place (not
// atomic: a crash in the middle leaves a mix): its new size is reserved on
// the disk first, so a full disk fails before a byte of it changes, and
// where the file system cannot reserve space the save is refused. Its mode
// is put back after the write and read back; where the system does not let
// the user (the set-group-ID of a group the user is not in, the set-user-ID
// of a file of another owner) the save fails naming the bits lost, and where
// the mode cannot be read back it fails saying so, each with the system's
// reason and the new bytes written.
// Calls a signal interrupts are made again.
SaveOutcome saveFileSafely(const QString& path, const QByteArray& bytes);

// Why saveFileSafely would refuse `path` before writing a byte, asked as it
// asks (links at the name followed, nothing opened): what is there is no
// regular file ("Is a named pipe (FIFO), not a regular file"), the user may
// not write it, the links cannot be followed. Empty where a save may begin;
// it can still fail on the way (a missing folder, a full disk). For a caller
// that makes its bytes at some cost, or through a library that would open
// the name itself, to refuse at once.
QString saveRefusal(const QString& path);

// A file kept in memory alone, for a library that writes only to a file it
// opens by name itself (Qt's printer): the library writes it under path(),
// and its bytes then reach the disk through saveFileSafely, so that neither
// a full disk nor a write that fails part way cuts the file the user named.
// It goes with the object.
class FileInMemory {
public:
    FileInMemory();
    ~FileInMemory();
    FileInMemory(const FileInMemory&) = delete;
    FileInMemory& operator=(const FileInMemory&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    // The system's reason there is none.
    const QString& error() const { return error_; }
    // The name it goes by while it lives.
    QString path() const;
    // Every byte written to it, read the one way the program reads a file.
    FileRead read() const;

private:
    int fd_ = -1;
    QString error_;
};

// What creating a file came to: saved, or not with the reason, and whether
// that was because the name is taken.
struct NewFileOutcome : SaveOutcome {
    bool nameTaken = false;
};

// Creates the file at `path` with `bytes` as saveFileSafely writes a new
// one (a temporary file beside it, synced, given the name, the folder
// synced), but never over anything: no link at the name is followed, and a
// name that is taken, before or while the bytes are written (by a file, a
// folder, a link, also one to nothing), keeps what it names; the outcome
// then says "File exists" and that the name is taken.
NewFileOutcome createFileSafely(const QString& path, const QByteArray& bytes);

// Failures the tests put in the save's way where the machine cannot give
// them the real thing (a full file system, a folder that refuses new files).
// They combine with |.
enum class SaveFault : unsigned {
    None = 0,
    DiskFull = 1u << 0,            // every write and reservation fails with ENOSPC
    RefuseTemporaryFile = 1u << 1, // the folder refuses the temporary file (EACCES)
    NoReservation = 1u << 2,       // the file system cannot reserve space (EOPNOTSUPP)
    StatFails = 1u << 3,           // asking an open file's status fails (EIO)
    OwnerNotKept = 1u << 4,        // the new file cannot take the old owner (EPERM)
    Interrupted = 1u << 5,         // a signal interrupts every write, sync and reservation once
    WrittenStatFails = 1u << 6,    // asking the status of a file whose new bytes are in fails (EIO)
    NameTakenMeanwhile = 1u << 7,  // a file of another program takes a new file's name as its bytes are written
};
constexpr SaveFault operator|(SaveFault a, SaveFault b)
{
    return SaveFault(unsigned(a) | unsigned(b));
}
void setSaveFaultForTests(SaveFault faults);
// Syncing the folder after the rename fails with `error` (0: as it goes).
void setFolderSyncErrorForTests(int error);

} // namespace pellidor
