// The report command: the analysis, the copies handed to the editor, the
// report into the editor through its undo recorder, the modal editor.
#include "reportcommand.h"

#include "commandhost.h"
#include "editor.h"
#include "messages.h"

namespace pellidor {

namespace {

// Every report line goes into the loaded report editor as one recorded
// insertion at the caret, as if typed.
class EditorReportSink final : public ReportSink {
public:
    void insertText(const std::string& text, bool raiseEvent) override
    {
        frmOtchetMain* editor = reportEditor();
        clsUndo* undo = editor ? editor->Undo : nullptr;
        if (!undo || !undo->RichBox())
            raise(ErrNo::ObjectNotSet);
        undo->InsertText(QString::fromStdString(text), raiseEvent);
    }
};

// The analysis run, the editor loaded hidden when it is not loaded yet and
// handed the copies of what the report is about to write; nothing when a
// wrong geometry stopped the run.
std::optional<ReportContext> prepareReport(CommandHost& host)
{
    const auto steel = RunTrussAnalysis(host);
    if (!steel)
        return std::nullopt;
    frmOtchetMain& editor = loadReportEditor();
    ReportContext context = reportContextOf(host.design(), *steel);
    editor.setReportCopies(reportCopiesOf(context));
    editor.redrawText();
    return context;
}

} // namespace

void ShowResultsCommand(CommandHost& host)
{
    const bool editorWasLoaded = reportEditor() != nullptr;
    EditorReportSink sink;
    const GeneratedReport report =
        GenerateReport([&host] { return prepareReport(host); }, sink, Messages::instance());
    if (const std::optional<DeflectionShown>& shown = report.Deflection)
        host.showReportedDeflection(QString::fromStdString(shown->Text), shown->LimitExceeded);
    if (report.Outcome != ReportOutcome::Done) {
        // The remains of a failed report would open the next one.
        if (!editorWasLoaded)
            unloadReportEditor();
        return;
    }
    reportEditor()->redrawText();
    showReportEditor();
}

} // namespace pellidor
