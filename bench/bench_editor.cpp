// Writing a long report into the editor: 5,000 lines, each through the undo
// recorder's InsertText as one step, one Undo of the last step, and a
// Replace All over the whole report, one step per hit.
#include "controls.h"
#include "editor.h"
#include "frmfind.h"
#include "headless_app.h"
#include "messages.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace pellidor;

namespace {

constexpr int kLines = 5000;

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
    bench::prepareHeadlessApplication();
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
    bench::prepareHeadlessApplication();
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

// Every line's unit " т " replaced: one search and one recorded step per line.
void BM_ReplaceAllInReport(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    const RecordingMessages messages;
    const QStringList lines = reportLines();
    for (auto _ : state) {
        state.PauseTiming();
        frmOtchetMain& editor = writeReport(lines);
        editor.Form_Paint();
        editor.RTF->setSelStart(0);
        frmFind::state() = {};
        {
            frmFind window(editor);
            controls::setText(window.cboFind->lineEdit(), QString::fromUtf8(" т "));
            window.cboReplace->setEditText(QStringLiteral(" t "));
            state.ResumeTiming();
            window.cmdReplaceAll->click();
            state.PauseTiming();
            window.close();
        }
        unloadReportEditor();
        state.ResumeTiming();
    }
    state.counters["hits"] = kLines;
}
BENCHMARK(BM_ReplaceAllInReport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
