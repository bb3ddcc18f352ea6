// The support reactions of the loads the user entered, without the truss's
// own weight that the analysis run may have put into the panel loads, and
// with the truss's mass.
#include "engine.h"

namespace pellidor {

namespace {

void takeOut(std::vector<double>& panelLoads, double ownWeight)
{
    for (double& load : panelLoads)
        load -= ownWeight;
}

} // namespace

SupportReactions reactionsOfUserLoads(const TrussInput& input, const TrussResult& result,
                                      const OwnWeightInLoads& ownWeight)
{
    if (!ownWeight.Added)
        return {result.Ra, result.Rb};
    // Solving again gives the user's reactions as exactly as they were
    // typed; the solved reactions less half the mass would carry the
    // rounding of the own-weight load.
    TrussInput userLoads = input;
    takeOut(userLoads.Qup, ownWeight.Load);
    takeOut(userLoads.Qdwn, ownWeight.Load);
    SilentSink silent;
    const TrussResult solved = CalcNorvex(userLoads, silent);
    return {solved.Ra, solved.Rb};
}

ReactionsAndMass reactionsWithoutAndWithMass(const TrussResult& result, const CheckResult& checks,
                                             bool ownWeightInLoads,
                                             const SupportReactions& userLoads)
{
    const SupportReactions solved{result.Ra, result.Rb};
    const SupportReactions without = ownWeightInLoads ? userLoads : solved;
    const std::optional<double> mass = checkedMass(checks);
    if (!mass)
        return {without, std::nullopt};
    if (ownWeightInLoads)
        return {without, MassAndReactions{*mass, solved}};
    const double half = *mass / 2.0;
    return {without, MassAndReactions{*mass, {checkedValue(half + result.Ra), checkedValue(half + result.Rb)}}};
}

} // namespace pellidor
