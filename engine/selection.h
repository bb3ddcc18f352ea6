// Profile selection: each member group's size stepped through its catalogue
// family, with the member checks only, until its coefficients of use fit.
#pragma once

#include "engine.h"

#include <array>

namespace pellidor {

// How the walk of one group ended.
enum class SelectionOutcome {
    Adequate,       // the proposed size fits (largest coefficient at most 1)
    NoAdequateSize, // the family's last size still does not fit
    CheckFailed,    // a member check ended in an error; the group keeps its last checked size
};
// By display index: element i-1 is group i.
using SelectionOutcomes = std::array<SelectionOutcome, kGroupCount>;

// The largest of a group's seven coefficients of use.
double MaxKoeffOfUse(const GroupCheck& check);

// What the checks of every step need; the forces stay those of the analysis run.
struct SelectionJob {
    const TrussInput& input;
    const TrussResult& result;
    const SteelValues& steel;
    bool dynamicLoads;
    const ProfileFamilyList& families;
    MessageSink& sink;
};

// Walks every group (the verticals not for truss type 3) on the work sections
// and work checks, which at the end belong together. A family or size index
// outside the catalogue raises SubscriptOutOfRange.
SelectionOutcomes SelectProfileSizes(const SelectionJob& job, SectionSet& workSections,
                                     CheckResult& workChecks);

} // namespace pellidor
