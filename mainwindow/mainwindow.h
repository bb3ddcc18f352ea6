// The main window: start-up, design input on three tabs, the parameter file.
// It owns the design data of the whole run; the commands read and write it.
#pragma once

#include "catalogue.h"
#include "engine.h"

#include <QMainWindow>

#include <functional>
#include <vector>

namespace pellidor {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- Design data owned for the whole run -----------------------------
    TrussInput MainInput;
    TrussResult MainResult;
    CheckResult MainChecks;
    SectionSet Sections;
    ProfileFamilyList ProfileFamilies;
    std::vector<double> Pup, Qup, Pdwn, Qdwn;
    bool OwnWeightAdded = false;
    double OwnWeightLoad = 0.0;

    // ---- Commands started from the window --------------------------------
    // The calculate, select and report commands live elsewhere; the program
    // installs them here. Until then their buttons and menu items do nothing.
    std::function<void()> onCalculate;
    std::function<void()> onCalcAndSelect;
    std::function<void()> onShowResults;

    // ---- Shell and truss geometry ----------------------------------------

    // ---- Member sections -------------------------------------------------

    // ---- Loads and load preview ------------------------------------------

    // ---- Parameter file --------------------------------------------------
};

} // namespace pellidor
