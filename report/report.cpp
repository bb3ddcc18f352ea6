// The whole report: its five parts in writing order, and the report
// command's error trap around them.
#include "report.h"

namespace pellidor {

void WriteReport(const ReportContext& context, ReportSink& sink)
{
    WriteDesignInput(context, sink);
    WriteMemberSections(context, sink);
    WriteLoadsAndForces(context, sink);
    WriteCoefficientsAndDeflection(context, sink);
    WriteAdditionalInformation(context, sink);
}

ReportOutcome GenerateReport(const ReportContext& context, ReportSink& sink, MessageSink& messages)
{
    const bool done = trapVoid(messages, kReportCommandTitle, [&] { WriteReport(context, sink); });
    return done ? ReportOutcome::Done : ReportOutcome::Failed;
}

ReportCopies reportCopiesOf(const ReportContext& context)
{
    return {context.Input, context.Result, context.Checks, context.Sections};
}

} // namespace pellidor
