// Timing of the engine on the largest trusses the program offers (30 panels):
// solve, member checks and chord deflection for each truss type.
#include "engine.h"

#include <benchmark/benchmark.h>

using namespace pellidor;

namespace {

constexpr int kPanels = 30;

// The largest truss of the given type: 30 panels, span 60, height 4. Types that take an end-panel
// length get 3. The others get 60 / 30 = 2, equal panels. Load array lengths come from
// loadArraySizes.
TrussInput largestTruss(int type)
{
    TrussInput in;
    in.TrussType = type;
    in.PanelCount = kPanels;
    in.Span = 60;
    in.Height = 4;
    in.SupportPanelLength = takesEndPanelLength(type) ? 3 : 60.0 / kPanels;
    const LoadArraySizes sizes = loadArraySizes(type, kPanels);
    in.Pup.assign(sizes.Pup, 1.0);
    in.Qup.assign(sizes.Qup, 0.5);
    in.Pdwn.assign(sizes.Pdwn, 0.2);
    in.Qdwn.assign(sizes.Qdwn, 0.1);
    return in;
}

// Every group gets the same paired angle tee, gap 10, area 19.2, both moments of inertia 178, so
// the check's work does not change with the group.
SectionSet sections()
{
    SectionSet s;
    for (SectionGroup g : kSectionOrder) {
        s[g].SectKind = AnglesTeeLongLegInPlane;
        s[g].Paired = true;
        s[g].Gap = 10;
        s[g].Profile.A = 19.2;
        s[g].Profile.Jy = 178;
        s[g].Profile.Jz = 178;
        s[g].Profile.y0 = 27.5;
        s[g].Profile.z0 = 27.5;
    }
    return s;
}

CheckResult checkOf(const TrussInput& in, const TrussResult& r, MessageSink& sink)
{
    // Fixed steel values for all checks. The Deflection benchmarks pass 206000 again, the same as
    // the second value here.
    return CheckStress(in, r, {240, 206000, 0.95, 1.0, 7.85, 200}, sections(), false, sink);
}

void BM_Solve(benchmark::State& state)
{
    const TrussInput in = largestTruss(static_cast<int>(state.range(0)));
    SilentSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcNorvex(in, sink));
}

void BM_Check(benchmark::State& state)
{
    const TrussInput in = largestTruss(static_cast<int>(state.range(0)));
    SilentSink sink;
    // Solved once, outside the loop, so only the member checks are timed.
    const TrussResult r = CalcNorvex(in, sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(checkOf(in, r, sink));
}

void BM_Deflection(benchmark::State& state)
{
    const TrussInput in = largestTruss(static_cast<int>(state.range(0)));
    SilentSink sink;
    // Solve and check run beforehand. Only the deflection, on the upper chord (true), is timed.
    const TrussResult r = CalcNorvex(in, sink);
    const CheckResult c = checkOf(in, r, sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcMaxProgib(in, r, c, true, 206000));
}

// What the calculate command runs: solve, check, upper-chord deflection.
void BM_SolveCheckDeflection(benchmark::State& state)
{
    const TrussInput in = largestTruss(static_cast<int>(state.range(0)));
    SilentSink sink;
    // The whole chain in each iteration, each step fed by the one before, as the calculate command
    // runs it.
    for (auto _ : state) {
        const TrussResult r = CalcNorvex(in, sink);
        const CheckResult c = checkOf(in, r, sink);
        benchmark::DoNotOptimize(CalcMaxProgib(in, r, c, true, 206000));
    }
}

} // namespace

// Types 1 to 4, each labelled "type" in the results.
BENCHMARK(BM_Solve)->DenseRange(1, 4)->ArgName("type");
BENCHMARK(BM_Check)->DenseRange(1, 4)->ArgName("type");
BENCHMARK(BM_Deflection)->DenseRange(1, 4)->ArgName("type");
BENCHMARK(BM_SolveCheckDeflection)->DenseRange(1, 4)->ArgName("type");
