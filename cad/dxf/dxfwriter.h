// Saves a drawing as an ASCII DXF file of release 2000 (AC1015), the form
// that CAD programs of every make read: the header with the drawing's
// current layer, styles and dimension variables, the tables, one block per
// dimension with its picture, the entities and the objects that tie the
// drawing's layouts together. Texts are Windows-1251.
#pragma once

#include "cadmodel.h"

#include <string>
#include <string_view>

namespace pellidor {

// The whole file, in Windows-1251. Raises "Duplicate record name" rather
// than write names that the drawing keeps apart as one (only names that are
// no valid UTF-8 can be such).
std::string dxfText(const AcadDocument& document);

} // namespace pellidor
