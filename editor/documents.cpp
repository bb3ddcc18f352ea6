// The editor's documents: New, Open, Save, Save As, a file dropped on the
// text, the file named on the command line, and the save of the document.
// Not built yet: the commands do nothing, a drop is refused and a save
// reports that nothing was saved.
#include "frmotchetmain.h"

namespace pellidor {

bool frmOtchetMain::SaveAFile()
{
    return false;
}

void frmOtchetMain::mnuFileNew_Click() {}

void frmOtchetMain::mnuFileOpen_Click() {}

void frmOtchetMain::mnuFileSave_Click()
{
    SaveAFile();
}

void frmOtchetMain::mnuFileSaveAs_Click() {}

void frmOtchetMain::RTF_OLEDragDrop(const QMimeData*, int& Effect, int, int, float, float)
{
    Effect = vbDropEffectNone;
}

void frmOtchetMain::openCommandLineFile() {}

void frmOtchetMain::WordOpenDocument(const QString&) {}

void frmOtchetMain::WordSaveDocument(const QString&) {}

} // namespace pellidor
