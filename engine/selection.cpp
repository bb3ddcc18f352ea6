// Profile selection: the walk of each member group through its family.
#include "selection.h"

#include <utility>

namespace pellidor {

namespace {

// Paired profiles keep their gap while it lies within 0.8 s .. 1.2 s of the
// new profile's thickness s; otherwise the gap becomes s.
void applyGapRule(MemberSection& section)
{
    if (!section.Paired)
        return;
    const double s = section.Profile.s;
    if (!(0.8 * s <= section.Gap && section.Gap <= 1.2 * s))
        section.Gap = s;
}

class GroupWalk {
public:
    GroupWalk(const SelectionJob& job, SectionGroup group, SectionSet& sections,
              CheckResult& checks)
        : job_(job), check_(checkGroupOf(group)), sections_(sections), checks_(checks),
          section_(sections[group]),
          profiles_(at1(job.families, section_.FamilyIndex).Profiles)
    {
    }

    SelectionOutcome run()
    {
        int k = section_.SizeIndex;
        at1(profiles_, k); // a size outside its family ends the command
        if (!checks_.Succeeded)
            return SelectionOutcome::CheckFailed;
        return largest() > 1.0 ? walkUp(k) : walkDown(k);
    }

private:
    double largest() const { return MaxKoeffOfUse(checks_[check_]); }

    SelectionOutcome walkUp(int k)
    {
        const int n = static_cast<int>(profiles_.size());
        while (largest() > 1.0 && k < n)
            if (!take(++k))
                return SelectionOutcome::CheckFailed;
        return largest() > 1.0 ? SelectionOutcome::NoAdequateSize : SelectionOutcome::Adequate;
    }

    // Down while the group stays below 1, then back to the last size below 1
    // as it passed: with the gap it had then and the checks it passed.
    SelectionOutcome walkDown(int k)
    {
        MemberSection passed = section_;
        CheckResult passedChecks = checks_;
        while (largest() < 1.0 && k > 1) {
            passed = section_;
            passedChecks = checks_;
            if (!take(--k))
                return SelectionOutcome::CheckFailed;
        }
        if (largest() >= 1.0 && passed.SizeIndex != section_.SizeIndex) {
            section_ = std::move(passed);
            checks_ = std::move(passedChecks);
        }
        return SelectionOutcome::Adequate;
    }

    // Takes size k and checks it. A check that fails is no pass: the group
    // goes back to the size checked before and the walk stops.
    bool take(int k)
    {
        MemberSection before = section_;
        CheckResult checksBefore = checks_;
        section_.SizeIndex = k;
        section_.Profile = at1(profiles_, k);
        applyGapRule(section_);
        checks_ = CheckStress(job_.input, job_.result, job_.steel, sections_, job_.dynamicLoads,
                              job_.sink);
        if (checks_.Succeeded)
            return true;
        section_ = std::move(before);
        checks_ = std::move(checksBefore);
        return false;
    }

    const SelectionJob& job_;
    CheckGroup check_;
    SectionSet& sections_;
    CheckResult& checks_;
    MemberSection& section_;
    const std::vector<ProfileRecord>& profiles_;
};

} // namespace

double MaxKoeffOfUse(const GroupCheck& check)
{
    double largest = check.CoefFlexIn;
    for (double coef : {check.CoefFlexOut, check.CoefStabilityIn, check.CoefStabilityOut,
                        check.CoefStrength, check.CoefUserFlexIn, check.CoefUserFlexOut})
        if (coef > largest)
            largest = coef;
    return largest;
}

SelectionOutcomes SelectProfileSizes(const SelectionJob& job, SectionSet& workSections,
                                     CheckResult& workChecks)
{
    SelectionOutcomes outcomes;
    outcomes.fill(SelectionOutcome::Adequate);
    for (int i = 0; i < kGroupCount; ++i) {
        const SectionGroup group = kDisplayOrder[i];
        if (group != SectionGroup::Verticals || hasVerticals(job.input.TrussType))
            outcomes[i] = GroupWalk(job, group, workSections, workChecks).run();
    }
    return outcomes;
}

} // namespace pellidor
