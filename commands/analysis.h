// The analysis run that every command of the main window starts with: the
// loads copied into the truss, solve, member checks and the own-weight step.
#pragma once

#include "engine.h"

#include <functional>
#include <vector>

namespace pellidor {

// The main window's design data that the run reads and writes.
struct DesignData {
    TrussInput& MainInput;
    TrussResult& MainResult;
    CheckResult& MainChecks;
    SectionSet& Sections;
    std::vector<double>& Pup;
    std::vector<double>& Qup;
    std::vector<double>& Pdwn;
    std::vector<double>& Qdwn;
    bool& OwnWeightAdded;
    double& OwnWeightLoad;
};

// The main window's check boxes the run reads.
struct AnalysisSwitches {
    bool DynamicLoads = false;
    bool OwnWeight = false;
};

// What the own-weight step did to the panel loads.
enum class OwnWeightStep { Off, Added, Replaced, Kept };

// Solves and checks the truss with the window's loads. With own weight on,
// spreads the truss mass over the panel loads of both chords (added once,
// replaced when it changed), then solves and checks once more and redraws the
// load scheme. A run-time error of the own-weight step leaves the loads and the
// own-weight state as they were and reaches the caller.
OwnWeightStep RunTrussAnalysis(DesignData& design, const SteelValues& steel,
                               const AnalysisSwitches& switches, MessageSink& sink,
                               const std::function<void()>& redrawLoadScheme);

// The truss mass per metre of both chords, t/m, to 4 decimals.
double OwnWeightPerMetre(const CheckResult& checks, const TrussResult& result);

} // namespace pellidor
