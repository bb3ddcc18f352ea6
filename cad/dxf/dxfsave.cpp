// Saving a drawing as a DXF file through the program's safe file save.
#include "dxfsave.h"

#include "dxfwriter.h"
#include "files.h"
#include "savefile.h"

#include <QFileInfo>

namespace pellidor {

void saveDrawingDxf(AcadDocument& document, const QString& path)
{
    if (document.ReadOnly() && !document.path().empty() &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(QString::fromStdString(document.path())).absoluteFilePath())
        raise(ErrNo::PermissionDenied);
    const std::string bytes = dxfText(document);
    const SaveOutcome saved = saveFileSafely(path, QByteArray::fromStdString(bytes));
    if (!saved)
        throw fileError(ErrNo::PathFileAccessError, path, saved.error);
    document.markSaved(path.toStdString());
}

} // namespace pellidor
