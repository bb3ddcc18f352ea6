// Timing of the whole calculation report of the largest trusses (30 panels)
// into a sink that only appends the texts to a string.
#include "report.h"

#include <benchmark/benchmark.h>

using namespace pellidor;

namespace {

constexpr int kPanels = 30;

class StringSink final : public ReportSink {
public:
    void insertText(const std::string& text, bool) override { text_ += text; }
    std::string text_;
};

ReportContext largestTrussReport(int type)
{
    ReportContext c;
    TrussInput& in = c.Input;
    in.TrussType = type;
    in.PanelCount = kPanels;
    in.Span = 60;
    in.Height = 4;
    in.SupportPanelLength = type == 3 ? 60.0 / kPanels : 3;
    const LoadArraySizes sizes = loadArraySizes(type, kPanels);
    in.Pup.assign(static_cast<std::size_t>(sizes.Pup), 1.0);
    in.Qup.assign(static_cast<std::size_t>(sizes.Qup), 0.5);
    in.Pdwn.assign(static_cast<std::size_t>(sizes.Pdwn), 0.2);
    in.Qdwn.assign(static_cast<std::size_t>(sizes.Qdwn), 0.1);
    for (SectionGroup g : kSectionOrder) {
        MemberSection& s = c.Sections[g];
        s.SectKind = AnglesTeeLongLegInPlane;
        s.Paired = true;
        s.Gap = 10;
        s.Profile.Name = "L100x10       ";
        s.Profile.Type = std::string("Уголок равнополочный по ГОСТ 8509-93").append(14, ' ');
        s.Profile.A = 19.2;
        s.Profile.Jy = s.Profile.Jz = 178;
        s.Profile.y0 = s.Profile.z0 = 27.5;
    }
    c.Steel = {240, 206000, 0.95, 1.0, 7.85, 200};
    c.SteelCaption = "Сталь С245 - лист от 2 до 20 мм";
    c.Switches = {false, true, true, "1 / 250"};
    SilentSink silent;
    c.Result = CalcNorvex(in, silent);
    c.Checks = CheckStress(in, c.Result, c.Steel, c.Sections, false, silent);
    c.ShowDeflection = [](const DeflectionShown&) {};
    return c;
}

void BM_WholeReport(benchmark::State& state)
{
    const ReportContext context = largestTrussReport(static_cast<int>(state.range(0)));
    SilentSink silent;
    for (auto _ : state) {
        StringSink sink;
        if (GenerateReport(context, sink, silent) != ReportOutcome::Done)
            state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(sink.text_.data());
    }
}
BENCHMARK(BM_WholeReport)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

} // namespace
