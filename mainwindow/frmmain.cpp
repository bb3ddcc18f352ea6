// The main window.
#include "mainwindow.h"

namespace pellidor {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Pellidor"));
}

} // namespace pellidor
