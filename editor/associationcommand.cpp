// The file-association options window over the editor; no command of the
// editor leads here. Not wired yet: it shows nothing.
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::ShowAssociationOptions() {}

} // namespace pellidor
