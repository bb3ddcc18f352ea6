// Texts and numbers as a drawing stores them in its DXF files: Windows-1251
// strings with their control characters escaped, and numbers that read back
// exactly. The model measures names and extended data by them; the DXF
// writer turns values into them and the reader turns them back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellidor {

// A text as a DXF string value: Windows-1251 bytes; control characters as a
// caret and a letter (a line feed is "^J"), so that no text can start a new
// group; a caret as "^ "; characters Windows-1251 lacks as "\U+XXXX", those
// above U+FFFF as the two escapes of their UTF-16 surrogate pair; the
// backslash of a typed "\U+" as "\U+005C", so that it is not read as an
// escape. Every valid UTF-8 text reads back as it was.
std::string dxfString(std::string_view utf8);
// A DXF string value back as UTF-8 text; the escapes of a surrogate pair
// give one character.
std::string textOfDxfString(std::string_view dxf);

// A number as DXF writes it: the shortest text that reads back exactly,
// a point as the decimal separator whatever the locale.
std::string dxfNumber(double value);
// The number of a DXF value (blanks around it allowed); none when the value
// is no finite number.
std::optional<double> numberOfDxfValue(std::string_view value);
// The whole number of a DXF value; none when it is none or does not fit.
std::optional<long long> wholeOfDxfValue(std::string_view value);

} // namespace pellidor
