// Saves a drawing as an ASCII DXF file of release 2000 (AC1015), the form
// that CAD programs of every make read: the header with the drawing's
// current layer, styles and dimension variables, the tables, one block per
// dimension with its picture, the entities and the objects that tie the
// drawing's layouts together. Texts are Windows-1251.
#pragma once

#include "drawingmodel.h"

#include <string>
#include <string_view>

namespace pellidor {

// The whole file, in Windows-1251.
std::string dxfText(const AcadDocument& document);

// A text as a DXF string value: Windows-1251 bytes; control characters as a
// caret and a letter (a line feed is "^J"), so that no text can start a new
// group; a caret as "^ "; characters Windows-1251 lacks as "\U+XXXX".
std::string dxfString(std::string_view utf8);

// A number as DXF writes it: the shortest text that reads back exactly,
// a point as the decimal separator whatever the locale.
std::string dxfNumber(double value);

} // namespace pellidor
