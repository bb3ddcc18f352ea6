// The report's context of a design: what the report reads of it after the
// report command's analysis run.
#include "report.h"

namespace pellidor {

ReportContext reportContextOf(const Design& design, const SteelValues& steel)
{
    ReportContext context;
    context.Input = design.MainInput;
    context.Result = design.MainResult;
    context.Checks = design.MainChecks;
    context.Sections = design.Sections;
    context.Steel = steel;
    context.SteelCaption = design.Steel.SteelName;
    context.Switches = design.Switches;
    context.OwnWeight = design.OwnWeight;
    context.UserLoadReactions =
        reactionsOfUserLoads(context.Input, context.Result, context.OwnWeight);
    return context;
}

} // namespace pellidor
