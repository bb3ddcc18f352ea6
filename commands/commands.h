// The analysis commands of the main window: calculate, select and report, the
// analysis run they share and the showing of their results.
#pragma once

#include "analysis.h"
#include "catalogue.h"
#include "commandhost.h"
#include "reportcommand.h"
#include "resulttexts.h"
#include "selection.h"

#include <QString>

#include <array>
#include <optional>

namespace pellidor {

class frmMain;

// Fills the coefficient-of-use window from the host's last results, runs the
// deflection check (E in MPa) and shows the window modally.
void ShowAnalysisResults(CommandHost& host, double E);

// The two commands; each reports its own run-time errors under its name.
void CalculateCommand(CommandHost& host);
void CalcAndSelectCommand(CommandHost& host);

// The two commands on the main window, under their handlers' names.
void cmdCalculate_Click(frmMain& window);
void cmdCalcAndSelect_Click(frmMain& window);

// Puts the calculate, select and report commands behind the window's buttons
// and its menu items "Вычислить" (Ctrl+I), "Подобрать ..." (Ctrl+B) and
// "Отчет расчета ..." (Ctrl+O).
void installCommands(frmMain& window);

} // namespace pellidor
