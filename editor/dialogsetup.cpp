// The common dialogs (open, save, colour, font, page setup, print) get the
// editor window as their owner when it loads. Not wired yet: nothing to prepare.
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::prepareCommonDialogs() {}

} // namespace pellidor
