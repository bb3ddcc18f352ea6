// The rolled-profile catalogue: its two files (beside the program, or in the
// user's data folder), and the in-memory catalogue of profile families read
// from them once at start-up.
#pragma once

#include "engine.h"
#include "files.h"
#include "profilefile.h"

#include <QString>

#include <vector>

namespace pellidor {

// The catalogue files and the built-in data items they are written from; the
// last byte index says how much of an item a file keeps.
inline constexpr const char* kProfileDataFileName = "GOST profile.dat";
inline constexpr const char* kProfileIndexFileName = "Index.ind";
inline constexpr int kProfileDataItem = 102;
inline constexpr qint64 kProfileDataLastByte = 477546;
inline constexpr int kProfileIndexItem = 103;
inline constexpr qint64 kProfileIndexLastByte = 1276;

// The folder of the catalogue files, as chooseDataFolder gives it: the
// per-user data folder for an installed program, else the program's folder
// when it already holds both files or can be written, otherwise the per-user
// data folder (so that a program its user cannot write beside starts all
// the same).
QString catalogueFolder(const QString& besideProgram = programFolder(),
                        const QString& perUser = userDataFolder(),
                        const FolderCheck& writable = folderWritable);

// The path of a file in a folder; a folder that is the file-system root
// takes the name without a second separator.
QString fileInFolder(const QString& folder, const QString& fileName);

// The path of "GOST profile.dat" in the folder (the program's catalogueFolder()),
// written from the built-in data first when nothing has that name ("No such
// file or directory"); the empty text when that write failed.
QString GetProfileDataFile(const QString& folder);
// The same for "Index.ind".
QString GetProfileIndexFile(const QString& folder);

// Writes bytes 0..lastByteIndex of a built-in data item into the file. False
// after a message when the item cannot be loaded, leaves nothing to write, or
// the file cannot be written.
bool ExtractResourceToFile(int dataItem, const QString& path, qint64 lastByteIndex);

// Reads the whole catalogue, family by family as the index file lists them.
// A file that cannot be read (with its path and the system's reason: a named
// pipe or a device is refused at once) or an index range that ends before it
// starts raises a RunError.
ProfileFamilyList LoadProfileFamilies(const QString& dataPath, const QString& indexPath);

} // namespace pellidor
