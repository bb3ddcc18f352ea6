// The one report editor window of the program: loading, the modal show,
// unloading, the command line it reads, and the CAD command behind its
// File menu and toolbar.
#include "editor.h"

#include "messages.h"

#include <QCoreApplication>

#include <optional>

namespace pellidor {

namespace {

frmOtchetMain* g_editor = nullptr;
CadExportCommand g_cadExport;
std::optional<QString> g_commandLine;

} // namespace

frmOtchetMain& loadReportEditor()
{
    if (!g_editor)
        g_editor = new frmOtchetMain;
    return *g_editor;
}

frmOtchetMain* reportEditor()
{
    return g_editor;
}

void showReportEditor()
{
    frmOtchetMain& editor = loadReportEditor();
    ModalRunner::instance().run(editor);
    unloadReportEditor();
}

void unloadReportEditor()
{
    delete std::exchange(g_editor, nullptr);
}

void setCadExportCommand(CadExportCommand command)
{
    g_cadExport = std::move(command);
}

void frmOtchetMain::mnuFileAutoCAD_Click()
{
    if (g_cadExport)
        g_cadExport(*this);
}

QString editorCommandLine()
{
    if (g_commandLine)
        return *g_commandLine;
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments.join(u' ');
}

void setEditorCommandLine(const QString& commandLine)
{
    g_commandLine = commandLine;
}

} // namespace pellidor
