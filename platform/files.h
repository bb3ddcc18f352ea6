// File-system questions the program asks of the platform, and where it keeps
// the files it writes.
#pragma once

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

// The program's per-user data folder (~/.local/share/<program> on Linux).
QString userDataFolder();

// Where the program keeps the files of these names: the program's folder
// when it already holds them all or can be written, otherwise the per-user
// folder, created when missing.
QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable = folderWritable);

} // namespace pellidor
