// Saving a drawing as a DXF file: the file is replaced whole or not at all.
#pragma once

#include "cadmodel.h"

#include <QString>

namespace pellidor {

// Saves a drawing as DXF; raises "Path/File access error" with the path and
// the reason when it cannot be written (the file there stays as it was),
// "Permission denied" over the file of a drawing opened read-only. The
// drawing counts as saved only when it was written.
void saveDrawingDxf(AcadDocument& document, const QString& path);

} // namespace pellidor
