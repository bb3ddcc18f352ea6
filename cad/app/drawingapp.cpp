// The drawing application: the server given its window.
#include "drawingapp.h"

#include "drawingserver.h"
#include "drawingwindow.h"

namespace pellidor {

ObjRef<AcadApplication> startDrawingApplication(std::string_view progId)
{
    return DrawingServer::CreateObject(progId, makeDrawingWindowPresenter);
}

// True at once when no application runs. Only in the window set-up is the user asked about unsaved
// drawings, and a cancel there leaves the application running.
bool confirmCloseDrawings()
{
    const auto app = DrawingServer::running();
    if (!app)
        return true;
    if (DrawingServer::setup().mode == CadMode::Window && !askToSaveDrawings(*app))
        return false;
    DrawingServer::shutDown();
    return true;
}

} // namespace pellidor
