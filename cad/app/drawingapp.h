// The program's drawing application as a whole: the server started with the
// window "Чертежи САПР" (CAD drawings) as its presenter, and closed with the
// program.
#pragma once

#include "cadmodel.h"

#include <string_view>

namespace pellidor {

// Starts the drawing application in the set-up in use (see drawingserver.h);
// raises "ActiveX component can't create object" in the "none" set-up or for
// an identifier that is not the application's.
ObjRef<AcadApplication> startDrawingApplication(std::string_view progId);

// Before the program ends: asks for each unsaved drawing in the window
// whether to save it, saves those the user wants, and ends the drawing
// application. False when the user cancels (the program should stay open).
bool confirmCloseDrawings();

} // namespace pellidor
