// The select command's work on a 30-panel truss: every member group stepped
// through the whole of its catalogue family, with the member checks only.
#include "analysis.h"
#include "selection.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace pellidor;

namespace {

// Number of panels in the truss.
constexpr int kPanels = 30;
// Number of profiles in the family. The loop later expects Verticals' SizeIndex to reach exactly
// this value, the end of the family.
constexpr int kFamilySize = 40;

// Equal angles of growing leg; none is strong enough for the loads below.
ProfileFamilyList angleCatalogue()
{
    ProfileFamily family;
    family.Name = std::string("Bench equal angles").append(32, ' ');
    for (int k = 1; k <= kFamilySize; ++k) {
        // Legs from 2.25 cm (k = 1) to 12 cm (k = 40). Area 0.2·leg² gives 1.0125 up to 28.8, and
        // the loads below are too great for all of them.
        const double leg = 2.0 + 0.25 * k; // cm
        ProfileRecord p;
        p.Name = "L";
        p.Name += std::to_string(k);
        // Names are cut or padded to 15 characters.
        p.Name.resize(15, ' ');
        p.B = p.H = leg * 10.0;
        p.t = p.s = leg;
        p.A = 0.2 * leg * leg;
        p.Jy = p.Jz = p.A * 0.0961 * leg * leg;
        p.y0 = p.z0 = 2.8 * leg;
        family.Profiles.push_back(p);
    }
    return {family};
}

// A type-1 truss: span 60, height 3, 30 panels, 50 distributed on every upper panel and no point
// loads. The point-load arrays have panels + 1 entries, one per node. Every group starts at the
// family's first profile. RunTrussAnalysis fills in the result and the checks that selection
// starts from.
Design analysedTruss(const ProfileFamilyList& catalogue, const SteelValues& steel, MessageSink& sink)
{
    Design t;
    t.MainInput.TrussType = 1;
    t.MainInput.Span = 60.0;
    t.MainInput.Height = 3.0;
    t.MainInput.SupportPanelLength = 2.0;
    t.MainInput.PanelCount = kPanels;
    t.MainInput.Pup.assign(kPanels + 1, 0.0);
    t.MainInput.Qup.assign(kPanels, 50.0);
    t.MainInput.Pdwn.assign(kPanels + 1, 0.0);
    t.MainInput.Qdwn.assign(kPanels, 0.0);
    MemberSection first;
    first.Profile = catalogue[0].Profiles[0];
    t.Sections = {first, first, first, first, first};
    RunTrussAnalysis(t, steel, sink, {});
    return t;
}

void SelectThroughWholeFamilies(benchmark::State& state)
{
    SilentSink sink;
    const ProfileFamilyList catalogue = angleCatalogue();
    const SteelValues steel{240.0, 210000.0, 0.9, 1.0, 7.85, 150.0};
    const Design truss = analysedTruss(catalogue, steel, sink);
    const SelectionJob job{truss.MainInput, truss.MainResult, steel, false, catalogue, sink};
    for (auto _ : state) {
        // Copies made in each iteration, so every run starts again from the first profile with the
        // same checks.
        SectionSet sections = truss.Sections;
        CheckResult checks = truss.MainChecks;
        const SelectionOutcomes outcomes = SelectProfileSizes(job, sections, checks);
        benchmark::DoNotOptimize(outcomes);
        // Only Verticals is checked. Stopping short of the last size means the walk ended early.
        if (sections.Verticals.SizeIndex != kFamilySize)
            state.SkipWithError("a group did not walk its whole family");
    }
}
BENCHMARK(SelectThroughWholeFamilies)->Unit(benchmark::kMillisecond);

} // namespace
