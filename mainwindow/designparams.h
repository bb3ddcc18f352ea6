// The design as the parameter file holds it, and back: pure functions, no
// window, so the two directions can be checked against each other.
#pragma once

#include "design.h"
#include "paramfile.h"

namespace pellidor {

// The record the save command writes: the user's entries as typed read as
// numbers, and the loads without an own-weight load a calculation added.
ApplParameters paramsOf(const Design& design);

// The design a restored record gives, over the design before: what the file
// does not hold (the results, the load input's place, the deflection limit and
// chord while the check is off, the all-panels switch in point-load mode) stays
// as it was; a value the file leaves at 0 takes the fresh start's text.
Design designOf(const ApplParameters& params, const Design& before = Design::defaults());

} // namespace pellidor
