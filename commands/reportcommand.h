// The report command of the main window: the analysis run, the report written
// into the report editor line by line and the editor shown. The editor keeps
// the copies of what it reports; its own CAD command draws them.
#pragma once

#include "design.h"
#include "report.h"

namespace pellidor {

class CommandHost;
class frmMain;

// The report command: the analysis run (a wrong geometry stops the command
// there), the editor loaded hidden and handed the report copies, every line
// through the editor's undo recorder, the editor shown modally. A run-time
// error shows the error report titled "cmdShowResults_Click"; an editor the
// failed command loaded is discarded with the lines written so far, and
// nothing is shown.
void ShowResultsCommand(CommandHost& host);

// The command behind the button "Отчет" and the menu item "Отчет расчета ...".
void cmdShowResults_Click(frmMain& window);

} // namespace pellidor
