// The program's drawing application: the server that runs its one instance
// in the set-up PELLIDOR_CAD asks for, the window "Чертежи САПР" (CAD
// drawings) that shows its drawings, their rendering, and the pick of
// entities on screen with the report of what a pick holds.
#pragma once

#include "cadmodel.h"      // the drawings the application holds
#include "drawingapp.h"    // starting the application with its window, closing it
#include "drawingrender.h" // how a drawing is painted
#include "drawingserver.h" // the running application and its set-ups
#include "drawingwindow.h" // the window "Чертежи САПР" (CAD drawings)
#include "pickreport.h"    // the report of what a pick holds
#include "picking.h"       // which entities a pick on screen takes
