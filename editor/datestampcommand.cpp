// Edit > Datestamp: the date-stamp window over the editor. Not wired yet:
// the command shows nothing.
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::showDateStampWindow() {}

} // namespace pellidor
