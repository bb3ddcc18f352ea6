// The editor's find-and-replace window, shown by Edit > Find and Replace.
// Not built yet: the command shows nothing.
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::showFindReplaceWindow() {}

} // namespace pellidor
