// The file-association options window over the editor; no command of the
// editor leads here.
#include "association.h"
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::ShowAssociationOptions()
{
    frmAssoc::showAssociationOptions(this);
}

} // namespace pellidor
