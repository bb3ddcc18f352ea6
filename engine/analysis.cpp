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
    if (design.OwnWeight.Added && design.OwnWeight.Load == q)
        return OwnWeightStep::Kept;
    const double removed = design.OwnWeight.Added ? design.OwnWeight.Load : 0.0;
    std::vector<double> qup = withOwnWeight(design.MainInput.Qup, removed, q);
    std::vector<double> qdwn = withOwnWeight(design.MainInput.Qdwn, removed, q);
    const OwnWeightStep step = design.OwnWeight.Added ? OwnWeightStep::Replaced : OwnWeightStep::Added;
    design.MainInput.Qup = std::move(qup);
    design.MainInput.Qdwn = std::move(qdwn);
    design.OwnWeight.Added = true;
    design.OwnWeight.Load = q;
    return step;
}

} // namespace

double OwnWeightPerMetre(double mass, const TrussResult& result)
{
    const double chords = result.UpperChordTotalLength + result.LowerChordTotalLength;
    return roundHalfAwayFromZero(checkedDiv(mass, chords), 4);
}

OwnWeightStep RunTrussAnalysis(Design& design, const SteelValues& steel, MessageSink& sink,
                               const std::function<void()>& redrawLoadScheme)
{
    solveAndCheck(design, steel, sink);
    if (!design.Switches.OwnWeight)
        return OwnWeightStep::Off;

    const std::optional<double> mass = checkedMass(design.MainChecks);
    if (!mass)
        return OwnWeightStep::NoMass;
    const double q = OwnWeightPerMetre(*mass, design.MainResult);
    const OwnWeightStep step = includeOwnWeight(design, q);
    if (step == OwnWeightStep::Kept)
        return step;
    solveAndCheck(design, steel, sink);
    if (redrawLoadScheme)
        redrawLoadScheme();
    return step;
}

} // namespace pellidor
