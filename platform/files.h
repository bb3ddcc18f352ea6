// File-system questions the program asks of the platform, and where it keeps
// the files it writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// Every byte of the file. Gives no bytes but the reason ("Permission denied")
// when the file cannot be opened, when it is not a regular file (a folder, a
// named pipe, a device, a socket: refused before a byte is read, so a pipe
// without a writer or an endless device never holds the program up), when it
// is larger than kMaxWholeFileBytes, or when its reading fails part way.
FileRead readWholeFile(const QString& path);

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
QString notARegularFile(unsigned mode);

// The program's per-user data folder (~/.local/share/<program> on Linux).
QString userDataFolder();

// Where the program keeps the files of these names: the program's folder
// when it already holds them all or can be written, otherwise the per-user
// folder, created when missing.
QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable = folderWritable);

} // namespace pellidor
