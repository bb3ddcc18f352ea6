// The drawing model: the drawing application with its drawings, their
// layers, linetypes, text and dimension styles, entities, extended data,
// named dictionaries and selection sets, and the geometry of a dimension.
// Plain classes on the standard library: no windows, no files.
#pragma once

#include "dimgeometry.h"    // the lines, arrows and text of a rotated dimension
#include "documentdata.h"   // dictionaries, XRecords and selection sets of a drawing
#include "drawingmodel.h"   // application, documents, tables and entities
#include "drawingobjects.h" // points, colours, errors and the fault plan
#include "dxftext.h"        // texts and numbers as a drawing stores them
#include "xdata.h"          // extended data and XRecord data
