// Timing of the CAD export on the largest truss (30 panels) of each type:
// both schemes drawn into a new drawing, the drawing written as DXF, and the
// two together as the export does them.
#include "cad.h"
#include "dxf.h"

#include <benchmark/benchmark.h>

using namespace pellidor;

namespace {

// Input, solved forces and sections of one truss, built together so that each benchmark makes them
// once, before its timed loop.
struct Reported {
    TrussInput input;
    TrussResult result;
    SectionSet sections;
};

// The largest truss of the given type: 30 panels over a 60 span, height 4, end panel 3.
// loadArraySizes gives each load array's length for the type and panel count, and every entry gets
// the same load. Every section group gets the same profile name. The truss is then solved quietly.
Reported largestTruss(int type)
{
    Reported r;
    r.input.TrussType = type;
    r.input.PanelCount = 30;
    r.input.Span = 60;
    r.input.Height = 4;
    r.input.SupportPanelLength = 3;
    const LoadArraySizes sizes = loadArraySizes(type, 30);
    r.input.Pup.assign(sizes.Pup, 1.0);
    r.input.Qup.assign(sizes.Qup, 0.5);
    r.input.Pdwn.assign(sizes.Pdwn, 0.2);
    r.input.Qdwn.assign(sizes.Qdwn, 0.1);
    for (SectionGroup g : kSectionOrder) {
        // Fifteen characters wide, padded with spaces, the same width the select benchmark gives
        // its catalogue names.
        r.sections[g].Profile.Name = "L100x8         ";
        // Only diagonals are paired, so the geometry scheme writes both kinds of section label,
        // with and without "2 * ".
        r.sections[g].Paired = g == SectionGroup::Diagonals;
    }
    SilentSink sink;
    r.result = CalcNorvex(r.input, sink);
    return r;
}

// SetupDrawing runs first because it makes the layers "Main" and "Dimension" and the styles that
// the drawing primitives use. Both schemes then go into the same model space.
ObjRef<AcadDocument> drawnSchemes(const std::shared_ptr<AcadApplication>& app, const Reported& r)
{
    clsAutoCAD acad;
    const ObjRef<AcadDocument> doc = app->Documents().Add();
    acad.SetupDrawing(doc);
    DrawForceScheme(r.input, r.result, doc->ModelSpace());
    DrawGeometryScheme(r.input, r.result, r.sections, doc->ModelSpace());
    return doc;
}

void BM_DrawBothSchemes30(benchmark::State& state)
{
    const Reported r = largestTruss(static_cast<int>(state.range(0)));
    const auto app = AcadApplication::create();
    for (auto _ : state) {
        // Each iteration draws into a new document and closes it at the end, so entities do not
        // pile up from one run to the next.
        const ObjRef<AcadDocument> doc = drawnSchemes(app, r);
        benchmark::DoNotOptimize(doc->entities().size());
        doc->Close();
    }
}
// DenseRange(1, 4) runs truss types 1 to 4, one benchmark each.
BENCHMARK(BM_DrawBothSchemes30)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_WriteDxf30(benchmark::State& state)
{
    const Reported r = largestTruss(static_cast<int>(state.range(0)));
    const auto app = AcadApplication::create();
    // The schemes are drawn once, outside the loop, so only the DXF writing is timed.
    const ObjRef<AcadDocument> doc = drawnSchemes(app, r);
    for (auto _ : state)
        benchmark::DoNotOptimize(dxfText(*doc).size());
}
BENCHMARK(BM_WriteDxf30)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_DrawAndWriteDxf30(benchmark::State& state)
{
    const Reported r = largestTruss(static_cast<int>(state.range(0)));
    const auto app = AcadApplication::create();
    for (auto _ : state) {
        const ObjRef<AcadDocument> doc = drawnSchemes(app, r);
        benchmark::DoNotOptimize(dxfText(*doc).size());
        doc->Close();
    }
}
BENCHMARK(BM_DrawAndWriteDxf30)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace
