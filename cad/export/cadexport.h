// The report editor's command "Вывести в AutoCAD": connects to the drawing
// application, adds a drawing, sets it up, draws the force scheme and the
// geometry scheme of the report and zooms to them.
#pragma once

#include "acadclass.h"
#include "cadmodel.h"
#include "engine.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace pellidor {

inline constexpr const char* kCadConnected = "AutoCAD connected";
inline constexpr const char* kNoCadConnect = "No AutoCAD connect";

// The command of one editor window; it keeps the application and the drawing
// from one run to the next.
class CadExportCommand {
public:
    // Shows a text in status panel 1 of the window the command runs in (none:
    // the texts go nowhere).
    using StatusPanel = std::function<void(const QString&)>;

    // `window` is the window the command runs in: a shown drawing window
    // stays usable over it.
    CadExportCommand(StatusPanel setStatusPanel1, QWidget* window);

    // Draws from the report copies, never from the editor's text. A failure
    // after connecting is shown as the error report titled
    // "mnuFileAutoCAD_Click"; the editor stays usable.
    void run(const ReportCopies& copies);

    // The application of the last run: no object when it could not connect.
    const ObjRef<AcadApplication>& application() const { return AcadApp; }
    // The drawing of the last run that got as far as adding one.
    const ObjRef<AcadDocument>& drawing() const { return AcadDoc; }

private:
    void showStatus(const char* text) const;

    StatusPanel setStatusPanel1_;
    QPointer<QWidget> window_;
    clsAutoCAD ACAD;
    ObjRef<AcadApplication> AcadApp;
    ObjRef<AcadDocument> AcadDoc;
};

} // namespace pellidor
