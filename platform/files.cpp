// File-system questions: existence of a file, the program's folder, and the
// folder for the files the program writes.
#include "files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace pellidor {

namespace {

int injectedReadFault = 0;

bool inGroup(uint group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The write bit that applies to the user running the program: the owner's,
// the group's or everyone else's.
bool permissionBitsAllowWriting(const QFileInfo& folder)
{
    const QFileDevice::Permissions bits = folder.permissions();
    if (folder.ownerId() == ::geteuid())
        return bits.testFlag(QFileDevice::WriteOwner);
    if (inGroup(folder.groupId()))
        return bits.testFlag(QFileDevice::WriteGroup);
    return bits.testFlag(QFileDevice::WriteOther);
}

// A read-only file system refuses what the bits allow: try it.
bool fileCanBeCreatedIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

bool holdsAll(const QString& folder, const QStringList& fileNames)
{
    const QDir dir(folder);
    return std::all_of(fileNames.begin(), fileNames.end(),
                       [&](const QString& name) { return IsThisFileExists(dir.filePath(name)); });
}

} // namespace

bool IsThisFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

FileRead readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, file.errorString()};
    QByteArray bytes = file.readAll();
    // readAll stops at a failing read and keeps what came before it.
    if (injectedReadFault != 0)
        return {false, {}, qt_error_string(injectedReadFault)};
    if (file.error() != QFileDevice::NoError)
        return {false, {}, file.errorString()};
    return {true, std::move(bytes), {}};
}

void setReadFaultForTests(int error)
{
    injectedReadFault = error;
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool folderWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && permissionBitsAllowWriting(info) &&
           fileCanBeCreatedIn(folder);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString chooseDataFolder(const QStringList& fileNames, const QString& programFolder,
                         const QString& userFolder, const FolderCheck& writable)
{
    if (holdsAll(programFolder, fileNames) || writable(programFolder))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

} // namespace pellidor
