// CAD drawing export: the report editor's command that draws the reported
// truss, the CAD wrapper with its primitives and services, the scheme
// drawings of each truss type, and the program's own drawing application
// that receives them (its model, the window "Чертежи САПР" (CAD drawings),
// the DXF writer and its reader).
#pragma once

#include "acadclass.h"     // clsAutoCAD: connection, services, drawing set-up, primitives
#include "cadexport.h"     // mnuFileAutoCAD_Click and its host interface
#include "documentdata.h"  // dictionaries, XRecords and selection sets of a drawing
#include "drawingmodel.h"  // the drawing application's model
#include "drawingserver.h" // the running application, PELLIDOR_CAD, closing
#include "drawingwindow.h" // the window "Чертежи САПР" (CAD drawings)
#include "dxfreader.h"     // reading back the DXF files it writes
#include "dxfwriter.h"     // DXF release 2000
#include "picking.h"       // which entities a pick on screen takes
#include "schemes.h"       // DrawForceScheme, DrawGeometryScheme and per type
#include "xdata.h"         // extended data and XRecord data
