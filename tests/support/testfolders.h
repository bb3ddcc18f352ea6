// The catalogue folder of the test program: a temporary folder of its own,
// written on the first window's start and removed when the program ends, so
// that no test keeps catalogue files in the build folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace pellidor {

inline QString testCatalogueFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

} // namespace pellidor
