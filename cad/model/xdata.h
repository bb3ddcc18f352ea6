// Extended data of entities and the data of XRecords: the pair of type codes
// and values the automation clients pass, the kind of value each group code
// takes, and the checks the drawing application makes before it keeps them.
#pragma once

#include "drawingobjects.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace pellidor {

using Bytes = std::vector<unsigned char>;

// One value of the pair: a text (also names, handles and braces), a real, a
// whole number, a point or a binary chunk.
using XDataValue = std::variant<std::string, double, int, Point3, Bytes>;
using XDataCodes = std::vector<std::int16_t>;
using XDataValues = std::vector<XDataValue>;

// What a group code holds.
enum class GroupKind {
    None,    // not allowed here
    Text,
    AppName, // 1001: the registered application the following groups belong to
    Control, // 1002: "{" or "}"
    Binary,  // a chunk of at most 127 bytes, hexadecimal in the file
    Handle,  // hexadecimal digits
    Point,   // x, y, z under the code, the code + 10 and the code + 20
    Real,
    Int8,
    Int16,
    Int32,
};

GroupKind xdataKind(int code);
GroupKind xrecordKind(int code);

struct XDataItem {
    std::int16_t code = 0;
    XDataValue value;
    friend bool operator==(const XDataItem&, const XDataItem&) = default;
};

// The extended data of one registered application on one entity, without
// its 1001 group.
struct XDataGroup {
    std::string application;
    std::vector<XDataItem> items;
};

// The pair as the drawing application keeps it: every code allowed, every
// value of its code's kind (whole numbers taken for reals, whole reals for
// whole numbers) and within its limits, both arrays of one length. Raises
// "Invalid argument" otherwise.
std::vector<XDataItem> xrecordItems(const XDataCodes& codes, const XDataValues& values);
// The same for extended data, split by application: it must start with a
// 1001 group naming an application, braces must pair within each group.
std::vector<XDataGroup> xdataGroups(const XDataCodes& codes, const XDataValues& values);

// Kept items back as the pair.
void appendItems(const std::vector<XDataItem>& items, XDataCodes& codes, XDataValues& values);

// The bytes one entity's extended data takes; an entity holds at most
// kMaxXDataBytes.
std::size_t xdataBytes(const std::vector<XDataGroup>& groups);
inline constexpr std::size_t kMaxXDataBytes = 16383;

} // namespace pellidor
