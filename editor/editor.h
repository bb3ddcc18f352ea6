// The report editor: a rich-text window with an undo history, in which the
// report command writes the report and the user edits, saves and prints it.
// One editor window exists at a time; the report command loads it, writes
// through its undo recorder and shows it modally; the CAD export runs as a
// command of its File menu and toolbar.
#pragma once

#include "editorsettings.h"
#include "filehandler.h"
#include "frmotchetmain.h"
#include "richtextbox.h"
#include "undo.h"

#include <functional>

namespace pellidor {

// The editor window, loaded (hidden, its load procedure run) when it is not
// loaded yet; loading a loaded window does nothing.
frmOtchetMain& loadReportEditor();
// The loaded editor window, or nullptr.
frmOtchetMain* reportEditor();
// Shows the loaded editor modally through the modal runner and returns when
// it has been closed; the window is then unloaded.
void showReportEditor();
// Unloads the editor window: its text, history and state are gone.
void unloadReportEditor();

// The CAD export: the command that the File menu item "Вывести в AutoCAD"
// and toolbar button 17 run, handed the editor window. Installed once at
// start-up; without one the item does nothing.
using CadExportCommand = std::function<void(frmOtchetMain&)>;
void setCadExportCommand(CadExportCommand command);

} // namespace pellidor
