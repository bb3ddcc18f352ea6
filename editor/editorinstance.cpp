// The one report editor window of the program: loading, the modal show,
// unloading and the command line it reads.
#include "editor.h"

#include "messages.h"

#include <QCoreApplication>

#include <optional>

namespace pellidor {

namespace {

frmOtchetMain* g_editor = nullptr;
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
