// The common dialogs (open, save, colour, font, page setup, print) get the
// editor window as their owner when it loads; the file dialogs start with the
// read-only box hidden.
#include "cmndlg.h"
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::prepareCommonDialogs()
{
    InitCommonDialogs(this);
    CmnDlgParams.Flags = kOfnReadOnly | kOfnHideReadOnly;
}

} // namespace pellidor
