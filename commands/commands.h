// The analysis commands of the main window: calculate, select and report, the
// analysis run they share and the showing of their results.
#pragma once

#include "analysis.h"
#include "catalogue.h"
#include "reportcommand.h"
#include "resulttexts.h"
#include "selection.h"

#include <QString>

#include <array>
#include <optional>

namespace pellidor {

class frmMain;

// What the commands read and change on the main window: its design, and the
// few controls the results are shown in.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual Design& design() = 0;
    virtual const ProfileFamilyList& profileFamilies() = 0;
    virtual void redrawLoadScheme() = 0;
    // The geometry check, unless it has run since the window last showed a
    // changed geometry; false when the geometry is wrong (the check has said
    // so and the command stops).
    virtual bool confirmGeometry() = 0;
    // First tab, the deflection box and the limit warning icon.
    virtual void showDeflection(const DeflectionResult& deflection) = 0;
    // No deflection to show: the deflection box empty, no warning icon.
    virtual void clearDeflection() = 0;
    // The deflection as the report wrote it: the box's text and the warning
    // icon, on whatever tab the window shows.
    virtual void showReportedDeflection(const QString& text, bool limitExceeded) = 0;
    // The profile-name labels show the design's sections.
    virtual void showProfileNames() = 0;
};

// The analysis run on the host's design, after the host has confirmed its
// geometry; returns the steel values it read, or nothing when the geometry is
// wrong.
std::optional<SteelValues> RunTrussAnalysis(CommandHost& host);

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
