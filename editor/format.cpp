// The editor's Format menu (word wrap, font, background colour, statistics)
// and the File menu's Properties, Page Setup and Print. Not built yet: the
// commands do nothing.
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::mnuFormatWordwrap_Click() {}

void frmOtchetMain::mnuFormatFont_Click() {}

void frmOtchetMain::mnuFormatBackcolor_Click() {}

void frmOtchetMain::mnuFormatStats_Click() {}

void frmOtchetMain::mnuFileProperties_Click() {}

void frmOtchetMain::mnuFilePageSetup_Click() {}

void frmOtchetMain::mnuFilePrint_Click() {}

} // namespace pellidor
