// The analysis run: solve, check, own weight over the chord panels.
#include "analysis.h"

#include <cmath>

namespace pellidor {

namespace {

double roundHalfAwayFromZero(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return checkedValue(std::round(value * scale) / scale);
}

// The panel loads with one own-weight load taken out and another put in;
// nothing is written until every element is known to be a number.
std::vector<double> withOwnWeight(const std::vector<double>& loads, double removed, double added)
{
    std::vector<double> shifted;
    shifted.reserve(loads.size());
    for (double load : loads)
        shifted.push_back(checkedValue(added + (load - removed)));
    return shifted;
}

void solveAndCheck(Design& design, const SteelValues& steel, MessageSink& sink)
{
    design.MainResult = CalcNorvex(design.MainInput, sink);
    design.MainChecks = CheckStress(design.MainInput, design.MainResult, steel, design.Sections,
                                    design.Switches.DynamicLoads, sink);
}

// Puts the own weight q into every panel load, or replaces the one put in
// before; Kept when the panel loads already carry q.
OwnWeightStep includeOwnWeight(Design& design, double q)
{
    if (design.OwnWeightAdded && design.OwnWeightLoad == q)
        return OwnWeightStep::Kept;
    const double removed = design.OwnWeightAdded ? design.OwnWeightLoad : 0.0;
    std::vector<double> qup = withOwnWeight(design.Qup, removed, q);
    std::vector<double> qdwn = withOwnWeight(design.Qdwn, removed, q);
    const OwnWeightStep step = design.OwnWeightAdded ? OwnWeightStep::Replaced : OwnWeightStep::Added;
    design.Qup = std::move(qup);
    design.Qdwn = std::move(qdwn);
    design.OwnWeightAdded = true;
    design.OwnWeightLoad = q;
    return step;
}

} // namespace

double OwnWeightPerMetre(const CheckResult& checks, const TrussResult& result)
{
    const double chords = result.UpperChordTotalLength + result.LowerChordTotalLength;
    return roundHalfAwayFromZero(checkedDiv(checks.Mass, chords), 4);
}

OwnWeightStep RunTrussAnalysis(Design& design, const SteelValues& steel, MessageSink& sink,
                               const std::function<void()>& redrawLoadScheme)
{
    design.MainInput.Pup = design.Pup;
    design.MainInput.Pdwn = design.Pdwn;
    design.MainInput.Qup = design.Qup;
    design.MainInput.Qdwn = design.Qdwn;
    solveAndCheck(design, steel, sink);
    if (!design.Switches.OwnWeight)
        return OwnWeightStep::Off;

    const double q = OwnWeightPerMetre(design.MainChecks, design.MainResult);
    const OwnWeightStep step = includeOwnWeight(design, q);
    if (step == OwnWeightStep::Kept)
        return step;
    design.MainInput.Qup = design.Qup;
    design.MainInput.Qdwn = design.Qdwn;
    solveAndCheck(design, steel, sink);
    if (redrawLoadScheme)
        redrawLoadScheme();
    return step;
}

} // namespace pellidor
