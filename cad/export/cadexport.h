// The report editor's command "Вывести в AutoCAD": connects to the drawing
// application, adds a drawing, sets it up, draws the force scheme and the
// geometry scheme of the last report and zooms to them.
#pragma once

#include "acadclass.h"
#include "cadmodel.h"
#include "engine.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace pellidor {

// The editor window's fields that only this command uses, kept from one run
// to the next.
struct CadCommandFields {
    std::unique_ptr<clsAutoCAD> ACAD;  // made on first use
    ObjRef<AcadApplication> AcadApp;   // the application of the last run
    ObjRef<AcadDocument> AcadDoc;      // the drawing of the last successful run
};

// What the command needs of the window that runs it.
class CadCommandHost {
public:
    virtual ~CadCommandHost() = default;
    // The text of the status bar's panel 1.
    virtual void setStatusPanel1(const QString& text) = 0;
    // The window the command runs in; the drawing window stays usable over it.
    virtual QWidget* window() = 0;
    virtual CadCommandFields& cadFields() = 0;
};

inline constexpr const char* kCadConnected = "AutoCAD connected";
inline constexpr const char* kNoCadConnect = "No AutoCAD connect";

// Draws from the report copies, never from the editor's text. A failure after
// connecting is shown as the error report titled "mnuFileAutoCAD_Click"; the
// editor stays usable.
void mnuFileAutoCAD_Click(CadCommandHost& host, const ReportCopies& copies);

// The command for an editor that knows nothing of this library: the returned
// function keeps the command's fields itself and runs the command with the
// status-panel setter, the window and the report copies it was given.
std::function<void()> makeAutoCADCommand(std::function<void(const QString&)> setStatusPanel1,
                                         std::function<QWidget*()> window,
                                         std::function<const ReportCopies&()> copies);

} // namespace pellidor
