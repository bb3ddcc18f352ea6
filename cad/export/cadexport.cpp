// The CAD export command of the report editor.
#include "cadexport.h"

#include "cadapp.h"
#include "messages.h"
#include "schemes.h"

namespace pellidor {

CadExportCommand::CadExportCommand(StatusPanel setStatusPanel1, QWidget* window)
    : setStatusPanel1_(std::move(setStatusPanel1)), window_(window)
{
}

void CadExportCommand::showStatus(const char* text) const
{
    if (setStatusPanel1_)
        setStatusPanel1_(QString::fromUtf8(text));
}

void CadExportCommand::run(const ReportCopies& copies)
{
    MessageSink& sink = Messages::instance();
    // Drawing windows are parented to the editor window before connecting, so a drawing window
    // shown during this run stays usable over the editor.
    DrawingServer::setWindowParent(window_);
    AcadApp = ACAD.GetOrCreateACADObject();
    // When no connection is made, nothing is drawn, and the text goes both to status panel 1 and
    // into a critical message box; AcadApp is left without an object.
    if (AcadApp.isNothing()) {
        showStatus(kNoCadConnect);
        sink.show(kNoCadConnect, kApplicationTitle, MsgIcon::Critical);
        return;
    }
    trapVoid(sink, "mnuFileAutoCAD_Click", [&] {
        AcadApp->setVisible(true);
        showStatus(kCadConnected);
        AcadDoc = AcadApp->Documents().Add();
        // The drawing is set up before any scheme is drawn, and the force scheme goes first:
        // geometry schemes whose layout does not set DIMSCALE keep the value the force scheme set.
        ACAD.SetupDrawing(AcadDoc);
        DrawForceScheme(copies.ReportInput, copies.ReportResult, AcadDoc->ModelSpace());
        DrawGeometryScheme(copies.ReportInput, copies.ReportResult, copies.ReportSections,
                           AcadDoc->ModelSpace());
        AcadDoc->Application()->ZoomExtents();
    });
}

} // namespace pellidor
