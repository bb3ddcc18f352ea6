// The commands on the main window: its design, deflection controls and
// profile labels, and its buttons and menu items.
#include "mainwindowhost.h"

#include "controls.h"
#include "mainwindow.h"
#include "pictures.h"
#include "reportcommand.h"
#include "shapes.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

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
    window_.tabMain->setCurrentIndex(0);
    controls::setText(window_.txtProgib, N5(deflection.deflection));
    if (deflection.exceeded())
        window_.imgLenLimoverflow->setPicture(pictures::warningIcon());
    else
        window_.imgLenLimoverflow->clearPicture();
}

void MainWindowHost::clearDeflection()
{
    controls::setText(window_.txtProgib, {});
    window_.imgLenLimoverflow->clearPicture();
}

void MainWindowHost::showReportedDeflection(const QString& text, bool limitExceeded)
{
    controls::setText(window_.txtProgib, text);
    if (limitExceeded)
        window_.imgLenLimoverflow->setPicture(pictures::warningIcon());
    else
        window_.imgLenLimoverflow->clearPicture();
}

void MainWindowHost::showProfileNames(const std::array<QString, kGroupCount>& names)
{
    for (int i = 0; i < kGroupCount; ++i)
        window_.lblProfilName[i]->setText(names[i]);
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
