// The plain-text encodings of 10 MB reports: choosing the reading of a file
// (Windows-1251, and UTF-8, where both readings are weighed), and the
// Windows-1251 save with its check for characters the code page cannot hold.
#include "plaintext.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace pellidor;

namespace {

constexpr qsizetype kReportBytes = 10 * 1024 * 1024;

// A report of about 10 MB once written in the encoding given.
QString tenMegabyteReport(qsizetype bytesPerCharacter)
{
    const QString line = QString::fromUtf8(" Стержень № 17   N = -12,50 т   Коэффициент использования = 0,87\r\n");
    QString report;
    report.reserve(kReportBytes / bytesPerCharacter + line.size());
    while (report.size() * bytesPerCharacter < kReportBytes)
        report += line;
    return report;
}

void reportBytes(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(qint64(state.iterations()) * bytes);
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}

void BM_ReadWindows1251Report(benchmark::State& state)
{
    const QByteArray bytes = encodePlainText(tenMegabyteReport(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePlainText(bytes));
    reportBytes(state, bytes.size());
}
BENCHMARK(BM_ReadWindows1251Report)->Unit(benchmark::kMillisecond);

// Valid UTF-8 beyond ASCII: both readings are weighed.
void BM_ReadUtf8Report(benchmark::State& state)
{
    const QByteArray bytes = tenMegabyteReport(2).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePlainText(bytes));
    reportBytes(state, bytes.size());
}
BENCHMARK(BM_ReadUtf8Report)->Unit(benchmark::kMillisecond);

void BM_SaveReportAsWindows1251(benchmark::State& state)
{
    const QString report = tenMegabyteReport(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(charactersOutsideCodePage(report));
        benchmark::DoNotOptimize(encodePlainText(report));
    }
    reportBytes(state, report.size());
}
BENCHMARK(BM_SaveReportAsWindows1251)->Unit(benchmark::kMillisecond);

} // namespace
