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

// Every report line goes into the editor as one recorded insertion at the
// caret, as if typed.
class EditorReportSink final : public ReportSink {
public:
    explicit EditorReportSink(frmOtchetMain& editor) : editor_(editor) {}

    void insertText(const std::string& text, bool raiseEvent) override
    {
        clsUndo* undo = editor_.Undo;
        if (!undo || !undo->RichBox())
            raise(ErrNo::ObjectNotSet);
        undo->InsertText(QString::fromStdString(text), raiseEvent);
    }

private:
    frmOtchetMain& editor_;
};

// The analysis run, then the report written into the editor, which is loaded
// hidden when it is not loaded yet; false when the geometry stopped the run.
bool writeReportIntoEditor(CommandHost& host)
{
    const auto steel = RunTrussAnalysis(host);
    if (!steel)
        return false;
    frmOtchetMain& editor = loadReportEditor();
    ReportContext context = reportContextOf(host.design(), *steel);
    context.ShowDeflection = [&host](const DeflectionShown& shown) {
        host.showReportedDeflection(QString::fromStdString(shown.Text), shown.LimitExceeded);
    };
    g_reportCopies = reportCopiesOf(context);
    editor.RTF->update();
    EditorReportSink sink(editor);
    WriteReport(context, sink);
    editor.RTF->update();
    return true;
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

ReportContext reportContextOf(const Design& design, const SteelValues& steel)
{
    ReportContext context;
    context.Input = design.MainInput;
    context.Result = design.MainResult;
    context.Checks = design.MainChecks;
    context.Sections = design.Sections;
    context.Steel = steel;
    context.SteelCaption = design.Steel.SteelName;
    const DesignSwitches& switches = design.Switches;
    context.Switches = {switches.DynamicLoads, switches.DeflectionCheck,
                        switches.DeflectionOnUpperChord, switches.DeflectionLimit};
    context.OwnWeight = design.OwnWeight;
    context.UserLoadReactions =
        reactionsOfUserLoads(context.Input, context.Result, context.OwnWeight);
    return context;
}

void ShowResultsCommand(CommandHost& host)
{
    const bool editorWasLoaded = reportEditor() != nullptr;
    const bool written = trap(Messages::instance(), kReportCommandTitle,
                              [&host] { return writeReportIntoEditor(host); }, false);
    if (!written) {
        // The remains of a failed report would open the next one.
        if (!editorWasLoaded)
            unloadReportEditor();
        return;
    }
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
