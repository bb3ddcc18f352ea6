// DXF files of release 2000: the writer, the reader of the files it writes
// and the safe save of a drawing. Writer and reader visit each record
// through one walk (dxfrecords.h, private to this library).
#pragma once

#include "dxfreader.h" // reading a DXF file back into a drawing
#include "dxfsave.h"   // saving a drawing over its file, whole or not at all
#include "dxfwriter.h" // the text of a DXF file
