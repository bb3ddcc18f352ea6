// Timing of the whole calculation report of the largest trusses (30 panels):
// into a sink that only appends the texts to a string, and from the click on
// the main window's button "Отчет" to the filled report editor.
#include "commands.h"
#include "controls.h"
#include "editor.h"
#include "headless_app.h"
#include "mainwindow.h"
#include "messages.h"
#include "namedcontrol.h"
#include "report.h"
#include "shapes.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>

using namespace pellidor;
using pellidor::testsupport::control;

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
    c.Switches = {.DeflectionCheck = true, .DeflectionOnUpperChord = true, .DeflectionLimit = "1 / 250"};
    SilentSink silent;
    c.Result = CalcNorvex(in, silent);
    c.Checks = CheckStress(in, c.Result, c.Steel, c.Sections, false, silent);
    return c;
}

void BM_WholeReport(benchmark::State& state)
{
    const ReportContext context = largestTrussReport(static_cast<int>(state.range(0)));
    SilentSink silent;
    for (auto _ : state) {
        StringSink sink;
        if (GenerateReport(context, sink, silent).Outcome != ReportOutcome::Done)
            state.SkipWithError("the report failed");
        benchmark::DoNotOptimize(sink.text_.data());
    }
}
BENCHMARK(BM_WholeReport)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);


// A 30-panel truss of type 1 entered on the main window as the user enters
// it, with the deflection check on and 0.5 t/m on every upper panel.
void enterLargestTruss(const frmMain& w)
{
    controls::setText(control<QLineEdit>(w, "txtLengthF"), QStringLiteral("60"));
    controls::setText(control<QLineEdit>(w, "txtHight"), QStringLiteral("4"));
    controls::setText(control<QLineEdit>(w, "txtLenOporn"), QStringLiteral("3"));
    controls::selectText(control<QComboBox>(w, "cmbPanelNum"), QString::number(kPanels));
    controls::setChecked(control<QCheckBox>(w, "chkProgib"), true);
    control<QTabWidget>(w, "tabMain")->setCurrentIndex(2);
    control<Image>(w, "imgDistForce")->click();
    control<QCheckBox>(w, "chkAllPanels")->click();
    controls::setText(control<QLineEdit>(w, "txtForceVal"), QStringLiteral("0.5"));
    control<QPushButton>(w, "cmdAddForce")->click();
}

// From the click to the moment the modal editor would be shown, the report
// written into it; the editor is then closed unseen.
void BM_ReportIntoTheEditor(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    RecordingMessages messages;
    ScriptedModalRunner runner;
    QTemporaryDir catalogue;
    frmMain window(catalogue.path());
    installCommands(window);
    enterLargestTruss(window);
    QPushButton* report = control<QPushButton>(window, "cmdShowResults");

    using Clock = std::chrono::steady_clock;
    Clock::time_point clicked;
    double seconds = 0;
    int lines = 0;
    runner.script = [&](QDialog& dialog) {
        seconds = std::chrono::duration<double>(Clock::now() - clicked).count();
        lines = static_cast<frmOtchetMain&>(dialog).Undo->UndoCount();
        return 0;
    };
    for (auto _ : state) {
        seconds = 0;
        clicked = Clock::now();
        report->click();
        if (seconds == 0 || !messages.shown.empty()) {
            state.SkipWithError("the report was not written");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ReportIntoTheEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
