// Stand-ins for the services of the user's original platform: message boxes,
// modal windows, control handlers, the regional number format and the system
// lookups.
#pragma once

#include "controls.h"
#include "files.h"
#include "messages.h"
#include "regional.h"
#include "shapes.h"
#include "system.h"
