// The report command: the analysis, the report into the editor through its
// undo recorder, the modal editor; and the editor's CAD command over the
// copies the report keeps.
#include "reportcommand.h"

#include "cad.h"
#include "commands.h"
#include "editor.h"
#include "messages.h"

#include <memory>

namespace pellidor {

namespace {

ReportCopies g_reportCopies;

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

// The analysis run, the editor loaded hidden when it is not loaded yet, and
// the copies of what the report is about to write; nothing when a wrong
// geometry stopped the run.
std::optional<ReportContext> prepareReport(CommandHost& host)
{
    const auto steel = RunTrussAnalysis(host);
    if (!steel)
        return std::nullopt;
    frmOtchetMain& editor = loadReportEditor();
    ReportContext context = reportContextOf(host.design(), *steel);
    g_reportCopies = reportCopiesOf(context);
    editor.RTF->update();
    return context;
}

// The command's fields in the editor window: the wrapper, the application and
// the drawing of the last run, held in its field ACAD while it is loaded.
class EditorCadHost final : public CadCommandHost {
public:
    explicit EditorCadHost(frmOtchetMain& editor) : editor_(editor) {}

    void setStatusPanel1(const QString& text) override { editor_.setPanelText(1, text); }
    QWidget* window() override { return &editor_; }
    CadCommandFields& cadFields() override
    {
        using Fields = std::shared_ptr<CadCommandFields>;
        if (!editor_.ACAD.has_value())
            editor_.ACAD = std::make_shared<CadCommandFields>();
        return *std::any_cast<Fields&>(editor_.ACAD);
    }

private:
    frmOtchetMain& editor_;
};

} // namespace

const ReportCopies& reportCopies()
{
    return g_reportCopies;
}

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
    reportEditor()->RTF->update();
    showReportEditor();
}

void exportReportToCad(frmOtchetMain& editor)
{
    EditorCadHost host(editor);
    mnuFileAutoCAD_Click(host, reportCopies());
    const CadCommandFields& fields = host.cadFields();
    editor.AcadApp = fields.AcadApp;
    editor.AcadDoc = fields.AcadDoc;
}

} // namespace pellidor
