// The program's file dialog.
#include "filedialog.h"

#include "files.h"

#include <QFileInfo>

namespace pellidor {

namespace {

// A name that is there, though the system will not let the dialog look at
// what it names.
bool unseenButThere(const QString& path)
{
    return !path.isEmpty() && !QFileInfo::exists(path) && !nameIsMissing(path);
}

} // namespace

void FileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (acceptMode() != AcceptOpen || fileMode() != ExistingFile || files.size() != 1 || !unseenButThere(files.front())) {
        QFileDialog::accept();
        return;
    }
    emit filesSelected(files);
    emit fileSelected(files.front());
    QDialog::accept();
}

} // namespace pellidor
