// Reads back the DXF files the program writes: the header's current layer
// and styles, the tables, the lines, texts and rotated dimensions with their
// extended data, and the named dictionaries with their XRecords. A file it
// cannot read whole it refuses whole, saying where and why.
#pragma once

#include "cadmodel.h"

#include <memory>
#include <string>
#include <string_view>

namespace pellidor {

// The drawing of a DXF file, named as the file. Raises "File not found" or
// "Path/File access error" with the path and the system's reason (a named
// pipe or a device is refused before a byte is read), or "Drawing file is
// not valid" with the line and the reason (a file larger than any drawing
// the program writes is refused before it is read).
std::shared_ptr<AcadDocument> readDxfDrawing(const std::string& path,
                                             std::weak_ptr<AcadApplication> application,
                                             std::shared_ptr<FaultPlan> faults);

// The drawing of a DXF file's bytes, outside any application.
std::shared_ptr<AcadDocument> dxfDrawing(std::string_view bytes, const std::string& name);

} // namespace pellidor
