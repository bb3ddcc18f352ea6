// File-system questions the program asks of the platform.
#pragma once

#include <QString>

namespace pellidor {

// True when a file (not a folder) of that path exists; any failure gives false.
bool IsThisFileExists(const QString& path);

// The folder of the program's executable.
QString programFolder();

} // namespace pellidor
