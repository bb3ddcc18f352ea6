// The main window shown from its design: a whole design put into the window
// at once (a restored file) and every box, list, option and picture set from it.
#include "mainwindow.h"

#include "controls.h"
#include "pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pellidor {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

void showBracing(std::array<QRadioButton*, 4>& options, int code)
{
    controls::uncheckAll({options[0], options[1], options[2], options[3]});
    controls::showChecked(at1(options, code), true);
}

} // namespace

void frmMain::applyRestoredDesign(const Design& restored)
{
    design_ = restored;
    // Arrays of a file edited by hand are fitted to the truss like any others.
    ReDimLoadArrays();
    showDesign();
}

// The values are shown without running their handlers; the few handlers
// whose work goes beyond the control itself are run by name.
void frmMain::showDesign()
{
    showTrussInput();
    showSteelAndSwitches();
    showSections();
    showLoadInput();
}

// The geometry as typed reaches the truss input only at the next check.
void frmMain::showTrussInput()
{
    using namespace controls;
    const TrussInput& truss = design_.MainInput;
    showTrussType(truss.TrussType);
    cmbPanelNum->clear();
    fillPanelCounts(truss.TrussType);
    showSelected(cmbPanelNum, text(design_.Geometry.PanelCount));
    showEndPanelBox(truss.TrussType);
    enableVerticalsGroup(hasVerticals(truss.TrussType));
    showBracing(optUpPoyas, truss.UpPoyasBracing);
    showBracing(optDownPoyas, truss.DownPoyasBracing);
    showText(txtLengthF, text(design_.Geometry.Span));
    showText(txtHight, text(design_.Geometry.Height));
    showText(txtLenOporn, text(design_.Geometry.SupportPanelLength));
    geometryChanged();
    ClearDeflectionResult();
    txtLengthF_LostFocus(); // the optimal-height hint
}

void frmMain::showSteelAndSwitches()
{
    using namespace controls;
    const DesignSwitches& switches = design_.Switches;
    showChecked(chkProgib, switches.DeflectionCheck);
    showDeflectionControls(switches.DeflectionCheck);
    showSelected(cmbLenlim, text(switches.DeflectionLimit));
    showChecked(switches.DeflectionOnUpperChord ? optBP : optNP, true);
    applySteel(design_.Steel);
    showChecked(chkDinloadEnable, switches.DynamicLoads);
    showChecked(chkOwnWeight, switches.OwnWeight);
}

void frmMain::showSections()
{
    showProfileNames();
    for (int i = 1; i <= kGroupCount; ++i) {
        const int layout = design_.Sections[displayGroup(i)].SectKind;
        at1(imgProfileSec, i)->setPicture(pictures::layoutPicture(layout), layout);
    }
    const int group = design_.CurrentGroup;
    controls::showChecked(at1(optElementSection, group), true);
    // The group's layout, gap, preview and lists; their choices write the
    // group's own values back into it.
    optElementSection_Click(group);
}

// Only the two load-kind pictures show the kind: their frames, the kind's
// preview picture and the all-panels box stay as they were.
void frmMain::showLoadInput()
{
    using namespace controls;
    const bool nodeForces = design_.LoadInputKind == LoadKind::NodeForce;
    imgPForce->setBorderStyle(nodeForces ? 1 : 0);
    imgDistForce->setBorderStyle(nodeForces ? 0 : 1);
    showChecked(tglUpPoyas, design_.ActiveChord == Chord::Upper);
    showChecked(tglDwnPoyas, design_.ActiveChord == Chord::Lower);
    RedrawLoadScheme();
    // A changed all-panels switch marks every panel or the chosen one in the
    // preview, as its click does.
    if (!nodeForces && chkAllPanels->isChecked() != design_.AllPanels) {
        showChecked(chkAllPanels, design_.AllPanels);
        chkAllPanels_Click();
    }
}

} // namespace pellidor
