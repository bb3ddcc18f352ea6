// The calculate and select commands over the main window's state.
#include "commands.h"

#include "frmkoeffofuse.h"
#include "frmsearch.h"
#include "messages.h"

namespace pellidor {

namespace {

constexpr const char* kCalculateTitle = "cmdCalculate_Click";
constexpr const char* kCalcAndSelectTitle = "cmdCalcAndSelect_Click";

std::array<QString, kGroupCount> profileNames(const SectionSet& sections)
{
    std::array<QString, kGroupCount> names;
    for (int i = 0; i < kGroupCount; ++i)
        names[i] = QString::fromStdString(sections[kDisplayOrder[i]].Profile.Name);
    return names;
}

// The section layouts of the groups, display order.
std::array<int, kGroupCount> sectionLayouts(const SectionSet& sections)
{
    std::array<int, kGroupCount> layouts{};
    for (int i = 0; i < kGroupCount; ++i)
        layouts[i] = sections[kDisplayOrder[i]].SectKind;
    return layouts;
}

// Offers the proposal; true when the user applied it.
bool offerProposal(const SectionSet& workSections,
                   const SelectionOutcomes& outcomes, int trussType)
{
    SelectionProposal proposal;
    proposal.layouts = sectionLayouts(workSections);
    proposal.names = profileNames(workSections);
    proposal.outcomes = outcomes;
    proposal.verticalsShown = hasVerticals(trussType);
    frmSearch window;
    window.fill(proposal);
    ModalRunner::instance().run(window);
    return window.applied();
}

void calculate(CommandHost& host)
{
    if (const auto steel = RunTrussAnalysis(host))
        ShowAnalysisResults(host, steel->YoungModulus);
}

void calcAndSelect(CommandHost& host)
{
    const auto ran = RunTrussAnalysis(host);
    if (!ran)
        return;
    const SteelValues& steel = *ran;
    Design& design = host.design();
    SectionSet workSections = design.Sections;
    CheckResult workChecks = design.MainChecks;
    const SelectionJob job{design.MainInput, design.MainResult, steel,
                           design.Switches.DynamicLoads, host.profileFamilies(),
                           Messages::instance()};
    const SelectionOutcomes outcomes = SelectProfileSizes(job, workSections, workChecks);
    if (offerProposal(workSections, outcomes, design.MainInput.TrussType)) {
        design.Sections = workSections;
        design.MainChecks = workChecks;
        host.showProfileNames();
    }
    ShowAnalysisResults(host, steel.YoungModulus);
}

} // namespace

void ShowAnalysisResults(CommandHost& host, double E)
{
    const Design& design = host.design();
    frmKoeffOfUse window;
    window.fill(ForceListLines(design.MainInput, design.MainResult, design.MainChecks,
                               design.OwnWeight),
                CoefficientRows(design.MainInput, design.MainChecks));
    const DesignSwitches& options = design.Switches;
    if (options.DeflectionCheck) {
        const std::optional<DeflectionResult> deflection = CheckDeflection(
            design.MainInput, design.MainResult, design.MainChecks, options.DeflectionOnUpperChord,
            E, options.DeflectionLimit);
        if (deflection) {
            window.appendLines(DeflectionLines(*deflection));
            host.showDeflection(*deflection);
        } else {
            window.appendLines(DeflectionNotCheckedLines());
            host.clearDeflection();
        }
    }
    ModalRunner::instance().run(window);
}

void CalculateCommand(CommandHost& host)
{
    trapVoid(Messages::instance(), kCalculateTitle, [&host] { calculate(host); });
}

void CalcAndSelectCommand(CommandHost& host)
{
    trapVoid(Messages::instance(), kCalcAndSelectTitle, [&host] { calcAndSelect(host); });
}

} // namespace pellidor
