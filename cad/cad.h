// CAD drawing export: the report editor's command that draws the reported
// truss, the CAD wrapper with its primitives, the scheme drawings of each
// truss type, and the program's own drawing application that receives them
// (its model, the window "CAD drawings" and the DXF writer).
#pragma once

#include "acadclass.h"     // clsAutoCAD: connection, drawing set-up, primitives
#include "cadexport.h"     // mnuFileAutoCAD_Click and its host interface
#include "drawingmodel.h"  // the drawing application's model
#include "drawingserver.h" // the running application, PELLIDOR_CAD, closing
#include "drawingwindow.h" // the window "CAD drawings"
#include "dxfwriter.h"     // DXF release 2000
#include "schemes.h"       // DrawForceScheme, DrawGeometryScheme and per type
