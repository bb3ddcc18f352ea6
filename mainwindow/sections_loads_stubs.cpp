// Behaviour of the sections and loads tabs that is still to come: empty
// handlers, so that the window and its start-up routine run meanwhile.
#include "mainwindow.h"

namespace pellidor {

void frmMain::optElementSection_Click(int) {}
void frmMain::imgProfileSecSelect_Click(int) {}
void frmMain::cmbTypeProfile_Click() {}
void frmMain::cmbSectType_Click() {}
void frmMain::cmbGdist_Click() {}

void frmMain::ReDimLoadArrays() {}
bool frmMain::RemoveOwnWeightLoad() { return false; }
void frmMain::RedrawLoadScheme() {}
void frmMain::FillKnotList(int) {}
void frmMain::FillPanelList(int) {}
void frmMain::imgPForce_Click() {}
void frmMain::imgDistForce_Click() {}
void frmMain::tglUpPoyas_Click() {}
void frmMain::tglDwnPoyas_Click() {}
void frmMain::cmbKnotNum_Click() {}
void frmMain::chkAllPanels_Click() {}
void frmMain::cmdAddForce_Click() {}
void frmMain::cmdClearLoads_Click() {}
void frmMain::chkOwnWeight_Click() {}

} // namespace pellidor
