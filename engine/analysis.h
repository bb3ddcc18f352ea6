// The analysis run that every command of the main window starts with: the
// loads copied into the truss, solve, member checks and the own-weight step.
#pragma once

#include "design.h"

#include <functional>

namespace pellidor {

// What the own-weight step did to the panel loads.
enum class OwnWeightStep { Off, Added, Replaced, Kept };

// Solves and checks the design's truss with its loads and switches. With own
// weight on, spreads the truss mass over the panel loads of both chords (added
// once, replaced when it changed), then solves and checks once more and
// redraws the load scheme. A run-time error of the own-weight step leaves the
// loads and the own-weight state as they were and reaches the caller.
OwnWeightStep RunTrussAnalysis(Design& design, const SteelValues& steel, MessageSink& sink,
                               const std::function<void()>& redrawLoadScheme);

// The truss mass per metre of both chords, t/m, to 4 decimals.
double OwnWeightPerMetre(const CheckResult& checks, const TrussResult& result);

} // namespace pellidor
