// File-system questions: existence of a file, the program's folder.
#include "files.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pellidor {

bool IsThisFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace pellidor
