// The report command of the main window: the analysis run, the report written
// into the report editor line by line and the editor shown; and the editor's
// CAD command, which draws the truss of the last report.
#pragma once

#include "design.h"
#include "report.h"

namespace pellidor {

class CommandHost;
class frmMain;
class frmOtchetMain;

// The copies the last report kept of what it reported, one set for the whole
// program; zero records until the first report. The drawings are made from
// them, whatever the editor shows.
const ReportCopies& reportCopies();

// The report command: the analysis run (a wrong geometry stops the command
// there), the editor loaded hidden, the report copies, every line through the
// editor's undo recorder, the editor shown modally. A run-time error shows the error report titled
// "cmdShowResults_Click"; an editor the failed command loaded is discarded
// with the lines written so far, and nothing is shown.
void ShowResultsCommand(CommandHost& host);

// The command behind the button "Отчет" and the menu item "Отчет расчета ...".
void cmdShowResults_Click(frmMain& window);

// The editor's command "Вывести в AutoCAD": draws the report copies into a
// new drawing. The wrapper, application and drawing it keeps live in the
// editor window's fields while the window is loaded.
void exportReportToCad(frmOtchetMain& editor);

} // namespace pellidor
