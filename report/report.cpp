// The whole report: its five parts in writing order, and the report
// command's error trap around them.
#include "report.h"

namespace pellidor {

namespace {

// The five parts in order. The deflection is kept as soon as it is written,
// so that a later part's failure does not lose it.
void writeParts(const ReportContext& context, ReportSink& sink,
                std::optional<DeflectionShown>& shown)
{
    WriteDesignInput(context, sink);
    WriteMemberSections(context, sink);
    WriteLoadsAndForces(context, sink);
    shown = WriteCoefficientsAndDeflection(context, sink);
    WriteAdditionalInformation(context, sink);
}

using ReportBody = std::function<void(std::optional<DeflectionShown>& shown)>;

GeneratedReport underReportTrap(MessageSink& messages, const ReportBody& body)
{
    GeneratedReport report;
    const bool done = trapVoid(messages, kReportCommandTitle, [&] { body(report.Deflection); });
    report.Outcome = done ? ReportOutcome::Done : ReportOutcome::Failed;
    return report;
}

} // namespace

std::optional<DeflectionShown> WriteReport(const ReportContext& context, ReportSink& sink)
{
    std::optional<DeflectionShown> shown;
    writeParts(context, sink, shown);
    return shown;
}

GeneratedReport GenerateReport(const std::function<std::optional<ReportContext>()>& prepare,
                               ReportSink& sink, MessageSink& messages)
{
    bool stopped = false;
    GeneratedReport report = underReportTrap(messages, [&](std::optional<DeflectionShown>& shown) {
        const std::optional<ReportContext> context = prepare();
        stopped = !context;
        if (context)
            writeParts(*context, sink, shown);
    });
    if (stopped)
        report.Outcome = ReportOutcome::Stopped;
    return report;
}

GeneratedReport GenerateReport(const ReportContext& context, ReportSink& sink, MessageSink& messages)
{
    return underReportTrap(messages, [&](std::optional<DeflectionShown>& shown) {
        writeParts(context, sink, shown);
    });
}

ReportCopies reportCopiesOf(const ReportContext& context)
{
    return {context.Input, context.Result, context.Checks, context.Sections};
}

} // namespace pellidor
