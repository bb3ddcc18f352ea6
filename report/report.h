// The calculation report: every line of it, written part by part into a sink
// from one context value that holds what the report reads of the design.
// Plain C++ over the engine: the report editor is one sink, a test another.
#pragma once

#include "design.h"
#include "engine.h"

#include <functional>
#include <optional>
#include <string>

namespace pellidor {

// Where the report's texts go: in the program the report editor's undo
// recorder, which inserts each text at the caret as one undo step. Texts are
// UTF-8 and carry their own CR LF. A failure to insert raises RunError.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void insertText(const std::string& text, bool raiseEvent) = 0;
};

// What the deflection check shows on the main window: the text of the
// deflection box (txtProgib) and whether the warning picture beside the limit
// (imgLenLimoverflow) is on. An empty text with no picture clears both, where
// the member checks failed and there is no deflection.
struct DeflectionShown {
    std::string Text;
    bool LimitExceeded = false;
};

// Everything the report reads, as the analysis run of the report command
// left it: the design records of the main window (the load lists are those of
// Input, which the run has just filled from the window's load arrays), the
// six steel values the run read, the steel caption and the switches.
struct ReportContext {
    TrussInput Input;
    TrussResult Result;
    CheckResult Checks;
    SectionSet Sections;
    SteelValues Steel;
    std::string SteelCaption; // lblStillName
    DesignSwitches Switches; // the design's own
    OwnWeightInLoads OwnWeight; // as the analysis run left it
    // The reactions of the user's loads alone. Read only when OwnWeight.Added:
    // the solved reactions then hold the own weight already, and these are the
    // rows "without" the truss mass.
    SupportReactions UserLoadReactions;
};

// What the report reads of the design after the report command's analysis
// run, with the steel values that run read.
ReportContext reportContextOf(const Design& design, const SteelValues& steel);

// ---- The five parts, in writing order ----------------------------------
// Each writes its texts through sink.insertText(text, true) and raises
// RunError where the report command fails.

// Title, truss type and geometry, bracing, steel, deflection settings.
void WriteDesignInput(const ReportContext& context, ReportSink& sink);
// Family, size, layout, gap, area and second moments of every member group.
void WriteMemberSections(const ReportContext& context, ReportSink& sink);
// The loads of both chords, the dynamic-load line and the member forces.
// A result without force lists fails at its first one (SubscriptOutOfRange).
void WriteLoadsAndForces(const ReportContext& context, ReportSink& sink);
// Coefficients of use, mass and reactions, and the deflection check when it
// is switched on, whose result for the main window it returns. Where the
// member checks failed (Checks.Succeeded false), the coefficients, the mass
// with the reactions that include it, and the deflection each give way to
// one line that says they were not found (the reactions without the mass
// stand), and the main window's deflection is cleared. A limit text that
// gives no denominator, or a denominator of 0, raises before any deflection
// text.
std::optional<DeflectionShown> WriteCoefficientsAndDeflection(const ReportContext& context,
                                                              ReportSink& sink);
// Slopes, lengths, effective lengths, slenderness and limit slenderness.
// Where the member checks failed, one line says so in place of the values
// that come from them (everything after the slopes and lengths).
void WriteAdditionalInformation(const ReportContext& context, ReportSink& sink);

// ---- The whole report ---------------------------------------------------

// The five parts in order; a RunError stops it where it arose. Gives the
// deflection the report showed, for the main window; none when the check is
// not in use.
std::optional<DeflectionShown> WriteReport(const ReportContext& context, ReportSink& sink);

// The title of the report command's error report.
inline constexpr const char* kReportCommandTitle = "cmdShowResults_Click";

// Done: written to the end; Stopped: prepare() gave no context (the analysis
// stopped with its own message), nothing written; Failed: a run-time error.
enum class ReportOutcome { Done, Stopped, Failed };

// What a report run under the trap left: whether it was written to the end,
// and the deflection it showed before it ended.
struct GeneratedReport {
    ReportOutcome Outcome = ReportOutcome::Failed;
    std::optional<DeflectionShown> Deflection;
};

// The report command under its error trap: prepare() gives the context (in
// the program the analysis run and the editor loaded) or none, which stops
// the report before a line is written; then the whole report
// goes into the sink. A RunError in either shows the error report titled
// "cmdShowResults_Click" and gives Failed; the texts written before it stay
// in the sink, for the caller to discard.
GeneratedReport GenerateReport(const std::function<std::optional<ReportContext>()>& prepare,
                               ReportSink& sink, MessageSink& messages);
// The same over a context already made.
GeneratedReport GenerateReport(const ReportContext& context, ReportSink& sink, MessageSink& messages);

// ---- Helpers ------------------------------------------------------------

// The copies the report command keeps of what it reports, for the drawings.
ReportCopies reportCopiesOf(const ReportContext& context);

} // namespace pellidor
