// The analysis run that every command of the main window starts with: the
// loads copied into the truss, solve, member checks and the own-weight step.
#pragma once

#include "design.h"

#include <functional>

namespace pellidor {

// What the own-weight step did to the panel loads. NoMass: the member checks
// ended in an error, so there was no mass to spread and nothing changed.
enum class OwnWeightStep { Off, Added, Replaced, Kept, NoMass };

// Solves and checks the design's truss with its loads and switches. With own
// weight on, spreads the truss mass over the panel loads of both chords (added
// once, replaced when it changed), then solves and checks once more and
// redraws the load scheme. Where the checks found no mass, the loads and the
// own-weight state stay as they were: a mass of 0 spread in its place would
// take an own weight added before out of the loads. A run-time error of the
// own-weight step leaves the loads and the own-weight state as they were and
// reaches the caller.
OwnWeightStep RunTrussAnalysis(Design& design, const SteelValues& steel, MessageSink& sink,
                               const std::function<void()>& redrawLoadScheme);

// A truss mass (t) per metre of both chords, t/m, to 4 decimals.
double OwnWeightPerMetre(double mass, const TrussResult& result);

} // namespace pellidor
