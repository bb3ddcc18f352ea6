// Edit > Find and Replace: the find-and-replace window over the editor. The
// command's menu item and toolbar button stay hidden and disabled; the
// command itself works whenever code runs it.
#include "frmfind.h"
#include "frmotchetmain.h"

namespace pellidor {

void frmOtchetMain::showFindReplaceWindow()
{
    frmFind::showFind(*this);
}

} // namespace pellidor
