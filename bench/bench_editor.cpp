// Writing a long report into the editor: 5,000 lines, each through the undo
// recorder's InsertText as one step, and one Undo of the last step.
#include "editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

using namespace pellidor;

namespace {

constexpr int kLines = 5000;

// The editor is a window: a headless application for the whole run, and a
// settings store of the run's own.
void prepareApplication()
{
    static int argc = 1;
    static char name[] = "bench_editor";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    setEditorCommandLine(QString());
}

QStringList reportLines()
{
    QStringList lines;
    for (int i = 1; i <= kLines; ++i)
        lines << QString::fromUtf8(" Cтержень № %1   N = %2 т   Коэффициент использования = 0,%3\r\n")
                     .arg(i)
                     .arg(i * 1.25, 0, 'f', 2)
                     .arg(i % 997);
    return lines;
}

frmOtchetMain& writeReport(const QStringList& lines)
{
    frmOtchetMain& editor = loadReportEditor();
    for (const QString& line : lines)
        editor.Undo->InsertText(line, true);
    return editor;
}

void BM_InsertReportLineByLine(benchmark::State& state)
{
    prepareApplication();
    const QStringList lines = reportLines();
    double historyPerCharacter = 0;
    for (auto _ : state) {
        frmOtchetMain& editor = writeReport(lines);
        benchmark::DoNotOptimize(editor.RTF->textLength());
        state.PauseTiming();
        historyPerCharacter = double(editor.Undo->historyTextSize()) / editor.RTF->textLength();
        unloadReportEditor();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLines;
    // Characters the history holds per character of text: memory grows with the text.
    state.counters["history_per_char"] = historyPerCharacter;
}
BENCHMARK(BM_InsertReportLineByLine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoLastLine(benchmark::State& state)
{
    prepareApplication();
    frmOtchetMain& editor = writeReport(reportLines());
    for (auto _ : state) {
        editor.Undo->Undo();
        state.PauseTiming();
        editor.Undo->Redo();
        state.ResumeTiming();
    }
    unloadReportEditor();
}
BENCHMARK(BM_UndoLastLine)->Unit(benchmark::kMillisecond);

} // namespace
