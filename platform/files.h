// File-system questions the program asks of the platform, and where it keeps
// the files it writes.
#pragma once

#include "runerror.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

struct stat;

namespace pellidor {

// True when a file (not a folder) of that path exists; any failure gives false.
bool IsThisFileExists(const QString& path);

// The folder of the program's executable.
QString programFolder();

// Whether the program may create files in the folder: the folder exists, its
// permission bits grant writing to the user running the program (the
// administrator too is held to them) and a file can be created there.
bool folderWritable(const QString& folder);
using FolderCheck = std::function<bool(const QString& folder)>;

// A whole file as it was read, or the system's reason why it could not be.
struct FileRead {
    bool read = false;
    QByteArray bytes;
    QString error; // the system's reason, when not read

    explicit operator bool() const { return read; }
};

// The most bytes a whole-file read takes: no text the program reads comes
// near it, and a file beyond it (a sparse file of terabytes) would take all
// the memory the program has.
inline constexpr qint64 kMaxWholeFileBytes = qint64(512) << 20;
// The most bytes a settings file of the desktop takes (mimeapps.list,
// user-dirs.dirs, a desktop entry): real ones hold a few kilobytes, and one
// of this size, however its lines are cut, is still read and edited in
// well under a second and a hundred megabytes.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(1) << 20;

// A file opened the one way the program opens what it reads, and the
// catalogue's records it rewrites in place. Whatever is no regular file (a
// folder, a named pipe, a device, a socket) is refused from its name, links
// followed, without being opened: opening runs a device's driver and wakes a
// writer waiting on a named pipe. A regular file is then opened without
// waiting, so that a named pipe that took the name meanwhile never holds the
// program up, and refused after all, before a byte is read or written,
// should what opened be no regular file; never as the program's terminal;
// closed for the programs it starts. The file is closed when the object
// goes. (A save's rewrite in place, savefile.h, opens its target itself:
// it follows the chain of links at the name on its own and opens the name
// at its end without following a link there; links among the folders on
// the way are followed as by any open.)
class RegularFile {
public:
    enum class Access { Read, ReadWrite };

    explicit RegularFile(const QString& path, Access access = Access::Read);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    // The system's reason the file is not open ("Permission denied", "Is a
    // named pipe (FIFO), not a regular file").
    const QString& error() const { return error_; }
    // The system's number of the error that kept the file from opening
    // (ENOENT: nothing of that name; EMFILE: no descriptor free); 0 when the
    // file is open or was refused for not being a regular file.
    int errorNumber() const { return errorNumber_; }
    // The size the file had when it was opened.
    qint64 size() const { return size_; }

    // Every byte of the open file, from its start. A file larger than the
    // limit when opened is refused before its bytes take the memory ("File
    // too large"), as is one that grows beyond it while it is read; a read
    // that fails part way gives no bytes but its reason.
    FileRead readWhole(qint64 limit = kMaxWholeFileBytes);

    // Hands the open file to `device`, which then owns it and closes it.
    // False, with the reason in device.errorString(), when it cannot take it.
    bool handTo(QFile& device, QIODevice::OpenMode mode);

private:
    void refuse(int errorNumber);
    // True when a look at the file (the result of stat or fstat, and the
    // status it gave) found a regular file; else the reason is kept.
    bool lookedAtRegularFile(int lookResult, const struct stat& status);

    int fd_ = -1;
    qint64 size_ = 0;
    int errorNumber_ = 0;
    QString error_;
};

// A file the program could not have, as its run-time error: the error's
// description, the file and the system's reason ("Path/File access error:
// /x/a.dxf: Permission denied").
RunError fileError(ErrNo number, const QString& path, const QString& reason);
// The same for a file that did not open: "File not found" where nothing has
// its name, a path/file access error for every other reason.
RunError openError(const QString& path, const RegularFile& file);

// Every byte of the file, through RegularFile. Gives no bytes but the reason
// ("Permission denied") when the file cannot be opened, when it is not a
// regular file (a folder, a named pipe, a device, a socket: refused without
// being opened, so a pipe without a writer or an endless device never holds
// the program up), when it is larger than the limit ("File too large"), or
// when its reading fails part way.
FileRead readWholeFile(const QString& path, qint64 limit = kMaxWholeFileBytes);

// As readWholeFile, except for a name that names nothing ("No such file or
// directory"): that is created as an empty file, never over a file that
// appeared in the meantime, and gives no bytes. A create that fails (no
// such folder, a folder that takes no new file) gives its reason.
FileRead readWholeFileOrCreate(const QString& path);

// True when nothing has that name: no file, folder, device or link ("No such
// file or directory", also when a folder on the way is missing). A name the
// system does not let the program look at is not missing.
bool nameIsMissing(const QString& path);

// What the program says of a file it refuses for not being a regular file,
// by the type bits of its mode: "Is a named pipe (FIFO), not a regular file".
// It stands beside the system's own reasons, so it speaks their language:
// Russian where the C library gives its reasons in Russian, else English.
QString notARegularFile(unsigned mode);

// The program's per-user data folder (~/.local/share/<program> on Linux).
QString userDataFolder();

// Where the desktop entry of the program in that folder is once installed
// (../share/applications, as `cmake --install` lays it out). The program
// runs from an install when its entry is there; a build folder has none.
QString installedEntryOf(const QString& programFolder);

// Where the program keeps the files of these names: for an installed
// program the per-user folder, whatever its own folder allows; else the
// program's folder when it already holds them all or can be written,
// otherwise the per-user folder. The per-user folder is created when
// missing. A name there counts as held whatever it names (a named pipe, a
// file no one may read): its reader then says what is wrong with it, rather
// than the program quietly using other files.
QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable = folderWritable);

} // namespace pellidor
