// How the program reaches its drawing application: the one instance that
// runs in the program, started on demand. PELLIDOR_CAD chooses how a started
// application presents its drawings:
//   window      (the default) the window "Чертежи САПР" (CAD drawings), one
//               tab per drawing;
//   folder:DIR  no window; each drawing is saved as DIR/DrawingN.dxf when it
//               is zoomed to its extents (for scripts and tests);
//   none        no drawing application: connecting fails.
#pragma once

#include "cadmodel.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace pellidor {

// The programmatic identifier the drawing application is reached by.
inline constexpr std::string_view kCadProgId = "AutoCAD.Application";

enum class CadMode { Window, Folder, None };

struct CadSetup {
    CadMode mode = CadMode::Window;
    QString folder;
};

// The set-up a value of PELLIDOR_CAD asks for; an empty or unknown value is
// the window.
CadSetup parseCadSetup(const QString& value);

// Makes what presents a started application in the set-up "window".
using WindowFactory =
    std::function<std::unique_ptr<DrawingObserver>(const std::shared_ptr<AcadApplication>&)>;

class DrawingServer {
public:
    // The running application; raises "ActiveX component can't create
    // object" when none runs or the identifier is not the application's.
    static ObjRef<AcadApplication> GetObject(std::string_view progId);
    // Starts the application, shown by what the window factory makes in the
    // set-up "window"; raises the same error in the "none" set-up.
    static ObjRef<AcadApplication> CreateObject(std::string_view progId,
                                                const WindowFactory& window);

    static std::shared_ptr<AcadApplication> running();
    // The set-up in use: PELLIDOR_CAD until a test sets another.
    static CadSetup setup();
    static void setSetup(const CadSetup& setup);
    // The window that a shown drawing window stays usable over (the modal
    // window the export runs in).
    static void setWindowParent(QWidget* parent);
    static QWidget* windowParent();
    // Ends the running application at once, asking nothing.
    static void shutDown();
};

} // namespace pellidor
