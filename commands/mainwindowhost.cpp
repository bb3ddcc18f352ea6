// The commands on the main window: its design and what it shows of their
// results, and its buttons and menu items.
#include "mainwindowhost.h"

#include "mainwindow.h"
#include "reportcommand.h"

namespace pellidor {

Design& MainWindowHost::design()
{
    return window_.design();
}

const ProfileFamilyList& MainWindowHost::profileFamilies()
{
    return window_.ProfileFamilies;
}

void MainWindowHost::redrawLoadScheme()
{
    window_.RedrawLoadScheme();
}

bool MainWindowHost::confirmGeometry()
{
    return window_.confirmGeometry();
}

void MainWindowHost::showDeflection(const DeflectionResult& deflection)
{
    window_.showTrussTab();
    window_.showDeflection(N5(deflection.deflection), deflection.exceeded());
}

void MainWindowHost::clearDeflection()
{
    window_.showDeflection({}, false);
}

void MainWindowHost::showReportedDeflection(const QString& text, bool limitExceeded)
{
    window_.showDeflection(text, limitExceeded);
}

void MainWindowHost::showProfileNames()
{
    window_.showProfileNames();
}

void cmdCalculate_Click(frmMain& window)
{
    MainWindowHost host(window);
    CalculateCommand(host);
}

void cmdCalcAndSelect_Click(frmMain& window)
{
    MainWindowHost host(window);
    CalcAndSelectCommand(host);
}

void cmdShowResults_Click(frmMain& window)
{
    MainWindowHost host(window);
    ShowResultsCommand(host);
}

void installCommands(frmMain& window)
{
    window.onCalculate = [&window] { cmdCalculate_Click(window); };
    window.onCalcAndSelect = [&window] { cmdCalcAndSelect_Click(window); };
    window.onShowResults = [&window] { cmdShowResults_Click(window); };
}

} // namespace pellidor
