// A design entered into the main window as a user enters it: the window as
// the program starts it, the geometry typed on the first tab, a load added
// on the loads tab.
#pragma once

#include "commands.h"
#include "controls.h"
#include "mainwindow.h"
#include "namedcontrol.h"
#include "testfolders.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace pellidor::commandtest {

// A window as the program starts it, with its commands.
inline std::unique_ptr<frmMain> startedWindow()
{
    auto window = std::make_unique<frmMain>(testCatalogueFolder());
    installCommands(*window);
    return window;
}

// Span, height, end panel and panel count typed on the first tab.
inline void typeGeometry(frmMain& window, const char* span, const char* height, const char* endPanel,
                         const char* panels)
{
    using testsupport::control;
    control<QTabWidget>(window, "tabMain")->setCurrentIndex(0);
    controls::setText(control<QLineEdit>(window, "txtLengthF"), QString::fromUtf8(span));
    controls::setText(control<QLineEdit>(window, "txtHight"), QString::fromUtf8(height));
    controls::setText(control<QLineEdit>(window, "txtLenOporn"), QString::fromUtf8(endPanel));
    controls::selectText(control<QComboBox>(window, "cmbPanelNum"), QString::fromUtf8(panels));
}

// A distributed load on every panel of the upper chord, from the loads tab.
inline void loadUpperPanels(frmMain& window, const char* tonnesPerMetre)
{
    using testsupport::control;
    control<QTabWidget>(window, "tabMain")->setCurrentIndex(2);
    control<QAbstractButton>(window, "imgDistForce")->click();
    control<QAbstractButton>(window, "tglUpPoyas")->click();
    controls::setChecked(control<QCheckBox>(window, "chkAllPanels"), true);
    controls::setText(control<QLineEdit>(window, "txtForceVal"), QString::fromUtf8(tonnesPerMetre));
    control<QPushButton>(window, "cmdAddForce")->click();
}

} // namespace pellidor::commandtest
