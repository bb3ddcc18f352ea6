// The CAD export of the truss: the report editor's command "Вывести в
// AutoCAD", the automation wrapper clsAutoCAD with its primitives and
// services, and the force and geometry schemes of each truss type. It draws
// into the program's drawing application, whose face comes with it.
#pragma once

#include "acadclass.h" // clsAutoCAD: connection, services, drawing set-up, primitives
#include "cadapp.h"    // the drawing application the export draws into
#include "cadexport.h" // the editor's command "Вывести в AutoCAD"
#include "schemes.h"   // DrawForceScheme, DrawGeometryScheme and per type
