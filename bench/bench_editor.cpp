// Writing a long report into the editor: 5,000 lines, each through the undo
// recorder's InsertText as one step, one Undo of the last step, and a
// Replace All over the whole report, one step per hit.
#include "controls.h"
#include "editor.h"
#include "frmfind.h"
#include "messages.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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
    // Never destroyed: torn down among the exit handlers, after Qt's own
    // statics, the application crashes the run at its very end.
    static const QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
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

// Every line's unit " т " replaced: one search and one recorded step per line.
void BM_ReplaceAllInReport(benchmark::State& state)
{
    prepareApplication();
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
