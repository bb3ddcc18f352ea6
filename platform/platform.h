// The services the windows stand on, each behind a small interface that the
// tests can answer: message boxes, modal windows, the file dialog, control
// handlers, the regional number format, the system lookups, Qt's
// translations, the program's end with its main window and the one safe way
// to save a file.
#pragma once

#include "application.h"
#include "controls.h"
#include "filedialog.h"
#include "files.h"
#include "messages.h"
#include "regional.h"
#include "savefile.h"
#include "shapes.h"
#include "system.h"
