// The report editor: a rich-text window with an undo history, in which the
// report command writes the report and the user edits, saves and prints it.
// One editor window exists at a time; the report command loads it, hands it
// the copies of what it reports, writes through its undo recorder and shows
// it modally. The window's CAD command (File menu and toolbar) draws those
// copies.
#pragma once

#include "cadexport.h"
#include "editorsettings.h"
#include "filehandler.h"
#include "frmotchetmain.h"
#include "richtextbox.h"
#include "undo.h"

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

} // namespace pellidor
