// The main window.
#include "mainwindow.h"

namespace pellidor {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Pellidor v 1.0.0   "));
}

frmMain::~frmMain() = default;

} // namespace pellidor
