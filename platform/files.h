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

// Every byte of the file; a file that cannot be opened or whose reading fails
// part way gives no bytes and the reason ("Permission denied").
FileRead readWholeFile(const QString& path);

// A failure the tests put in the way of every read after the file opened,
// where the machine cannot give them the real thing (a failing disk): the
// system's error number (EIO), or 0 for none.
void setReadFaultForTests(int error);

// The program's per-user data folder (~/.local/share/<program> on Linux).
QString userDataFolder();

// Where the program keeps the files of these names: the program's folder
// when it already holds them all or can be written, otherwise the per-user
// folder, created when missing.
QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable = folderWritable);

} // namespace pellidor
