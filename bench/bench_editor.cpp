// The report editor at work: a long report written line by line through the
// undo recorder, Undo and Replace All over it, and big documents: 10 MB plain
// and rich text opened through File > Open (and a rich-text file whose font
// table fills 10 MB), keys typed and undone in them and in one very long line.
#include "controls.h"
#include "editor.h"
#include "frmfind.h"
#include "headless_app.h"
#include "messages.h"
#include "namedcontrol.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace pellidor;
using pellidor::testsupport::control;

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
        const RichTextBox* rtf = control<RichTextBox>(editor, "RTF");
        benchmark::DoNotOptimize(rtf->textLength());
        state.PauseTiming();
        historyPerCharacter = double(editor.Undo->historyTextSize()) / rtf->textLength();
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
        control<RichTextBox>(editor, "RTF")->setSelStart(0);
        frmFind::state() = {};
        {
            frmFind window(editor);
            controls::setText(control<QComboBox>(window, "cboFind")->lineEdit(), QString::fromUtf8(" т "));
            control<QComboBox>(window, "cboReplace")->setEditText(QStringLiteral(" t "));
            QPushButton* const replaceAll = control<QPushButton>(window, "cmdReplaceAll");
            state.ResumeTiming();
            replaceAll->click();
            state.PauseTiming();
            window.close();
        }
        unloadReportEditor();
        state.ResumeTiming();
    }
    state.counters["hits"] = kLines;
}
BENCHMARK(BM_ReplaceAllInReport)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Big documents -------------------------------------------------------------------

constexpr qsizetype kBigDocumentBytes = 10 * 1024 * 1024;
constexpr int kLongLineCharacters = 130000;

// Report lines, in Windows-1251, until the text holds about that many bytes.
QByteArray bigPlainText()
{
    const QStringList lines = reportLines();
    QStringEncoder cp1251("windows-1251");
    QByteArray bytes;
    bytes.reserve(kBigDocumentBytes + 100);
    for (int i = 0; bytes.size() < kBigDocumentBytes; ++i)
        bytes += cp1251(lines[i % kLines]);
    return bytes;
}

// The same lines as a rich-text file: Cyrillic as escaped code-page bytes,
// every tenth line bold, as word processors write it.
QByteArray bigRichText()
{
    QByteArray bytes = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset204 Lucida Console;}}"
                       "\\f0\\fs18 ";
    bytes.reserve(kBigDocumentBytes + 100);
    QStringEncoder cp1251("windows-1251");
    const QStringList lines = reportLines();
    for (int i = 0; bytes.size() < kBigDocumentBytes; ++i) {
        const QByteArray line = cp1251(lines[i % kLines].chopped(2));
        QByteArray escaped;
        for (const char c : line)
            escaped += (c & 0x80) ? QByteArray("\\'") + QByteArray::number(uchar(c), 16) : QByteArray(1, c);
        bytes += i % 10 == 0 ? "{\\b " + escaped + "}\\par\r\n" : escaped + "\\par\r\n";
    }
    return bytes + "}";
}

QString writeTemporaryFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The editor on screen, its first paint done, as the report command shows it.
frmOtchetMain& shownEditor()
{
    frmOtchetMain& editor = loadReportEditor();
    editor.show();
    editor.Form_Paint();
    QApplication::processEvents();
    return editor;
}

// File > Open of that file under that filter (1 plain text, 2 rich text),
// drawn once afterwards.
void openThroughMenu(frmOtchetMain& editor, const QString& path, int filterIndex)
{
    ScriptedModalRunner runner;
    runner.script = [&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectNameFilter(files.nameFilters()[filterIndex - 1]);
        files.selectFile(path);
        return int(QDialog::Accepted);
    };
    editor.mnuFileOpen_Click();
    QApplication::processEvents();
}

// The document counts as opened when the editor holds at least minimumText
// characters of it.
void openBigDocument(benchmark::State& state, const QByteArray& bytes, const QString& name, int filterIndex,
                     qsizetype minimumText = kBigDocumentBytes / 5)
{
    bench::prepareHeadlessApplication();
    const RecordingMessages messages;
    const QTemporaryDir dir;
    const QString path = writeTemporaryFile(dir, name, bytes);
    for (auto _ : state) {
        state.PauseTiming();
        frmOtchetMain& editor = shownEditor();
        state.ResumeTiming();
        openThroughMenu(editor, path, filterIndex);
        state.PauseTiming();
        const bool opened = control<RichTextBox>(editor, "RTF")->textLength() >= minimumText;
        unloadReportEditor();
        if (!opened) {
            state.SkipWithError("the document was not opened");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / (1024 * 1024);
}

void BM_OpenPlainText10MB(benchmark::State& state)
{
    openBigDocument(state, bigPlainText(), QStringLiteral("big.txt"), 1);
}
BENCHMARK(BM_OpenPlainText10MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenRichText10MB(benchmark::State& state)
{
    openBigDocument(state, bigRichText(), QStringLiteral("big.rtf"), 2);
}
BENCHMARK(BM_OpenRichText10MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// A damaged rich-text file: a font table of 10 MB of ";", each an entry of
// its own, before one line of text. It should open about as fast as 10 MB of
// ordinary rich text.
void BM_OpenRichTextFontTable10MB(benchmark::State& state)
{
    const QByteArray text = "one line of text";
    const QByteArray bytes =
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl" + QByteArray(kBigDocumentBytes, ';') + "}\\f0 " + text + "\\par}";
    openBigDocument(state, bytes, QStringLiteral("fonts.rtf"), 2, text.size());
}
BENCHMARK(BM_OpenRichTextFontTable10MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the window lays out while it idles after the open: the whole 10 MB
// text, forced here in one go.
void BM_LayOutOpened10MBDocument(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    const RecordingMessages messages;
    const QTemporaryDir dir;
    const QString path = writeTemporaryFile(dir, QStringLiteral("big.txt"), bigPlainText());
    for (auto _ : state) {
        state.PauseTiming();
        frmOtchetMain& editor = shownEditor();
        openThroughMenu(editor, path, 1);
        const RichTextBox* rtf = control<RichTextBox>(editor, "RTF");
        state.ResumeTiming();
        state.counters["lines"] = rtf->lineCount();
        state.PauseTiming();
        unloadReportEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayOutOpened10MBDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

// A key pressed and released in the editor's text box, and the window drawn.
void typeKey(RichTextBox* rtf, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(rtf, &press);
    QApplication::sendEvent(rtf, &release);
    QApplication::processEvents();
}

// The editor holding that text (opened as a file), the caret that many
// percent into it.
frmOtchetMain& editorWith(const QTemporaryDir& dir, const QByteArray& bytes, int caretPercent = 50)
{
    frmOtchetMain& editor = shownEditor();
    openThroughMenu(editor, writeTemporaryFile(dir, QStringLiteral("typed.txt"), bytes), 1);
    RichTextBox* const rtf = control<RichTextBox>(editor, "RTF");
    rtf->setFocus();
    // Laid out to the end: the worst case, once the window has idled.
    benchmark::DoNotOptimize(rtf->lineCount());
    rtf->setSelStart(int(qint64(rtf->textLength()) * caretPercent / 100));
    QApplication::processEvents();
    return editor;
}

QByteArray longLine()
{
    QByteArray line;
    while (line.size() < kLongLineCharacters)
        line += "N = 12.50 t ";
    return line.left(kLongLineCharacters);
}

// Typing a letter at the caret: one recorded step per key.
void typeInto(benchmark::State& state, const QByteArray& bytes, int caretPercent = 50)
{
    bench::prepareHeadlessApplication();
    const QTemporaryDir dir;
    RichTextBox* const rtf = control<RichTextBox>(editorWith(dir, bytes, caretPercent), "RTF");
    for (auto _ : state)
        typeKey(rtf, Qt::Key_A, QStringLiteral("a"));
    state.counters["characters"] = rtf->textLength();
    unloadReportEditor();
}

// The argument: where the caret is, in percent of the text. The layout
// moves every paragraph after the caret down once per key.
void BM_TypeKeyIn10MBDocument(benchmark::State& state)
{
    typeInto(state, bigPlainText(), int(state.range(0)));
}
BENCHMARK(BM_TypeKeyIn10MBDocument)->Unit(benchmark::kMillisecond)->Iterations(50)->Arg(0)->Arg(50)->Arg(100);

void BM_TypeKeyInLongLine(benchmark::State& state)
{
    typeInto(state, longLine());
}
BENCHMARK(BM_TypeKeyInLongLine)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_EnterIn10MBDocument(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    const QTemporaryDir dir;
    RichTextBox* const rtf = control<RichTextBox>(editorWith(dir, bigPlainText()), "RTF");
    for (auto _ : state)
        typeKey(rtf, Qt::Key_Return, QStringLiteral("\r"));
    unloadReportEditor();
}
BENCHMARK(BM_EnterIn10MBDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

// Undo of a typed key in the big document, drawn; the step is redone untimed.
void BM_UndoKeyIn10MBDocument(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    const QTemporaryDir dir;
    frmOtchetMain& editor = editorWith(dir, bigPlainText());
    typeKey(control<RichTextBox>(editor, "RTF"), Qt::Key_A, QStringLiteral("a"));
    for (auto _ : state) {
        editor.mnuEdit_Click(0);
        QApplication::processEvents();
        state.PauseTiming();
        editor.mnuEdit_Click(1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    unloadReportEditor();
}
BENCHMARK(BM_UndoKeyIn10MBDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

// One tick of the 100 ms poll of the Paste command with the whole 10 MB
// document copied, and the selection's commands and panels brought up to
// date after a selection change in it.
void BM_EditStatesIn10MBDocument(benchmark::State& state)
{
    bench::prepareHeadlessApplication();
    const QTemporaryDir dir;
    frmOtchetMain& editor = editorWith(dir, bigPlainText());
    editor.mnuEdit_Click(8);
    editor.mnuEdit_Click(4);
    for (auto _ : state) {
        editor.PasteTimer_Timer();
        editor.EditEnable();
    }
    unloadReportEditor();
}
BENCHMARK(BM_EditStatesIn10MBDocument)->Unit(benchmark::kMicrosecond);

} // namespace
