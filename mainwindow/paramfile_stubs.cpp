// Saving and restoring the parameter file, still to come: the menu items do nothing meanwhile.
#include "mainwindow.h"

namespace pellidor {

void frmMain::SaveParam_Click() {}
void frmMain::Restore_Click() {}

} // namespace pellidor
