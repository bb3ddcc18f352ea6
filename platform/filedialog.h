// The program's file dialog: Qt's own, except for what an open dialog takes
// as chosen.
#pragma once

#include <QFileDialog>

namespace pellidor {

// In an open dialog Qt refuses with its own "File not found" every name it
// cannot look at, also one that is there but that the system will not let
// it see: a link that leads to itself, a file in a folder the user may not
// enter, a name under a file. Such a name is taken as chosen here, so that
// the command that reads it says what the system said. A name that names
// nothing at all, a folder, and every other mode keep Qt's handling.
class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    using QFileDialog::QFileDialog;

    void accept() override;
};

} // namespace pellidor
