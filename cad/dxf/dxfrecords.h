// The records of a DXF file that the writer writes and the reader reads back,
// each visited field by field through one walk, so that the two can never
// disagree on a group code or on what a field means. A visitor offers:
//   start(type), marker(subclass)      the record's type and subclass markers
//   constant(code, value)              a value the reader has no use for
//   present(code, writeIt) -> bool     an optional group: the writer says
//                                      whether it writes it, the reader
//                                      whether the file has it
//   repeat(code, count) -> count       how often a repeated group follows
//   text, handle, real, degrees (a radian value), integer, point, binary
#pragma once

#include "cadmodel.h"

#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellidor::dxf {

inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

struct TableRecordHead {
    Handle handle = 0, owner = 0;
    std::string name;
    int flags = 0;
};

template <class V>
void walkTableRecord(V& v, std::string_view type, std::string_view subclass, TableRecordHead& h,
                     int handleCode = 5)
{
    v.start(type);
    v.handle(handleCode, h.handle);
    v.handle(330, h.owner);
    v.marker("AcDbSymbolTableRecord");
    v.marker(subclass);
    v.text(2, h.name);
    v.integer(70, h.flags);
}

struct LinetypeRecord {
    TableRecordHead head;
    std::string description;
};

template <class V>
void walk(V& v, LinetypeRecord& r)
{
    walkTableRecord(v, "LTYPE", "AcDbLinetypeTableRecord", r.head);
    v.text(3, r.description);
    v.constant(72, 65);
    v.constant(73, 0);
    v.constant(40, 0.0);
}

// Layer flags of group 70.
inline constexpr int kLayerFrozen = 1;
inline constexpr int kLayerLocked = 4;

struct LayerRecord {
    TableRecordHead head;
    int color = 7; // negative: the layer is off
    std::string linetype;
    int plot = 1;
    int lineweight = -3;
    Handle plotStyle = 0;
};

template <class V>
void walk(V& v, LayerRecord& r)
{
    walkTableRecord(v, "LAYER", "AcDbLayerTableRecord", r.head);
    v.integer(62, r.color);
    v.text(6, r.linetype);
    v.integer(290, r.plot);
    v.integer(370, r.lineweight);
    v.handle(390, r.plotStyle);
}

struct StyleRecord {
    TableRecordHead head;
    double height = 0, width = 1, oblique = 0;
    std::string font;
};

template <class V>
void walk(V& v, StyleRecord& r)
{
    walkTableRecord(v, "STYLE", "AcDbTextStyleTableRecord", r.head);
    v.real(40, r.height);
    v.real(41, r.width);
    v.degrees(50, r.oblique);
    v.constant(71, 0);
    v.constant(42, 2.5);
    v.text(3, r.font);
    v.constant(4, "");
}

struct AppIdRecord {
    TableRecordHead head;
};

template <class V>
void walk(V& v, AppIdRecord& r)
{
    walkTableRecord(v, "APPID", "AcDbRegAppTableRecord", r.head);
}

// A dimension style: its values but the text style, which goes by handle.
struct DimStyleRecord {
    TableRecordHead head;
    DimValues values;
    bool hasTextStyle = false;
    Handle textStyle = 0;
};

template <class V>
void walk(V& v, DimStyleRecord& r)
{
    walkTableRecord(v, "DIMSTYLE", "AcDbDimStyleTableRecord", r.head, 105);
    DimValues& d = r.values;
    v.real(40, d.scale);
    v.real(41, d.arrow);
    v.real(42, d.extOffset);
    v.real(43, d.baselineSpacing);
    v.real(44, d.extExtension);
    v.real(140, d.textHeight);
    v.real(147, d.gap);
    v.integer(73, d.textInsideHorizontal);
    v.integer(74, d.textOutsideHorizontal);
    v.integer(77, d.textAbove);
    v.integer(174, d.textInside);
    v.integer(271, d.decimals);
    v.constant(277, 2); // decimal units
    if ((r.hasTextStyle = v.present(340, r.hasTextStyle)))
        v.handle(340, r.textStyle);
}

// ---- Entities -----------------------------------------------------------------

struct EntityHead {
    Handle handle = 0, owner = 0;
    std::string layer;
    bool byBlock = false; // coloured as the dimension that shows it
};

template <class V>
void walkEntityHead(V& v, std::string_view type, EntityHead& h)
{
    v.start(type);
    v.handle(5, h.handle);
    v.handle(330, h.owner);
    v.marker("AcDbEntity");
    v.text(8, h.layer);
    if ((h.byBlock = v.present(62, h.byBlock)))
        v.constant(62, 0);
}

struct LineRecord {
    EntityHead head;
    Point3 start, end;
};

template <class V>
void walk(V& v, LineRecord& r)
{
    walkEntityHead(v, "LINE", r.head);
    v.marker("AcDbLine");
    v.point(10, r.start);
    v.point(11, r.end);
}

struct TextRecord {
    EntityHead head;
    std::string text;
    Point3 insertion, alignmentPoint;
    bool hasAlignmentPoint = false;
    double height = 0, rotation = 0, widthFactor = 1, oblique = 0;
    std::string style;
    int horizontal = 0, vertical = 0; // groups 72 and 73
};

template <class V>
void walk(V& v, TextRecord& r)
{
    walkEntityHead(v, "TEXT", r.head);
    v.marker("AcDbText");
    v.point(10, r.insertion);
    v.real(40, r.height);
    v.text(1, r.text);
    v.degrees(50, r.rotation);
    v.real(41, r.widthFactor);
    v.degrees(51, r.oblique);
    v.text(7, r.style);
    v.integer(72, r.horizontal);
    if ((r.hasAlignmentPoint = v.present(11, r.hasAlignmentPoint)))
        v.point(11, r.alignmentPoint);
    v.marker("AcDbText");
    v.integer(73, r.vertical);
}

// A text alignment as the groups 72 (horizontal) and 73 (vertical), and back
// (-1 for a pair that names no alignment).
int horizontalGroup(int alignment);
int verticalGroup(int alignment);
int alignmentOfGroups(int horizontal, int vertical);

// Group 70 of a rotated dimension whose block only it uses.
inline constexpr int kRotatedDimension = 32;

struct DimensionRecord {
    EntityHead head;
    std::string block;
    Point3 definitionPoint, textMiddle, ext1, ext2;
    int type = kRotatedDimension;
    int attachment = 5; // text attached at its middle centre
    double measurement = 0, rotation = 0;
    std::string style;
};

template <class V>
void walk(V& v, DimensionRecord& r)
{
    walkEntityHead(v, "DIMENSION", r.head);
    v.marker("AcDbDimension");
    v.text(2, r.block);
    v.point(10, r.definitionPoint);
    v.point(11, r.textMiddle);
    v.integer(70, r.type);
    v.integer(71, r.attachment);
    v.real(42, r.measurement);
    v.text(3, r.style);
    v.marker("AcDbAlignedDimension");
    v.point(13, r.ext1);
    v.point(14, r.ext2);
    v.degrees(50, r.rotation);
    v.marker("AcDbRotatedDimension");
}

// A dimension's own values as the items the application "ACAD" keeps them
// in ("DSTYLE", then pairs of a dimension-variable code and its value within
// braces); none when it has none of its own.
std::vector<XDataItem> dimensionStyleItems(const DimOverrides& overrides,
                                           const std::function<Handle(const std::string&)>& styleHandle);
// Takes those items from the front of "ACAD"'s items back into the values
// they stand for; other items stay. Raises "Invalid argument" for a pair it
// does not know.
DimOverrides takeDimensionStyleItems(std::vector<XDataItem>& items,
                                     const std::function<std::string(Handle)>& styleName);

// One item of extended data or of an XRecord; its code's kind says how.
template <class T>
T& valueAs(XDataValue& value)
{
    if (!std::holds_alternative<T>(value))
        value = T{};
    return std::get<T>(value);
}

template <class V>
void walkItem(V& v, GroupKind kind, XDataItem& item)
{
    const int code = item.code;
    switch (kind) {
    case GroupKind::Text:
    case GroupKind::AppName:
    case GroupKind::Control:
    case GroupKind::Handle:
        v.text(code, valueAs<std::string>(item.value));
        break;
    case GroupKind::Binary:
        v.binary(code, valueAs<Bytes>(item.value));
        break;
    case GroupKind::Point:
        v.point(code, valueAs<Point3>(item.value));
        break;
    case GroupKind::Real:
        v.real(code, valueAs<double>(item.value));
        break;
    case GroupKind::Int8:
    case GroupKind::Int16:
    case GroupKind::Int32:
        v.integer(code, valueAs<int>(item.value));
        break;
    case GroupKind::None:
        v.unknown(code);
        break;
    }
}

// ---- Objects ------------------------------------------------------------------

// The owner an object reports itself to ("{ACAD_REACTORS" ... "}"), written
// for the objects of the drawing's own dictionaries.
struct Reactor {
    bool present = false;
    Handle owner = 0;
};

template <class V>
void walkReactor(V& v, Reactor& r)
{
    if (!(r.present = v.present(102, r.present)))
        return;
    v.constant(102, "{ACAD_REACTORS");
    v.handle(330, r.owner);
    v.constant(102, "}");
}

struct DictionaryRecord {
    Handle handle = 0, owner = 0;
    Reactor reactor;
    std::vector<std::pair<std::string, Handle>> entries;
};

template <class V>
void walk(V& v, DictionaryRecord& r)
{
    v.start("DICTIONARY");
    v.handle(5, r.handle);
    walkReactor(v, r.reactor);
    v.handle(330, r.owner);
    v.marker("AcDbDictionary");
    v.constant(281, 1); // a duplicate key keeps the existing entry
    r.entries.resize(v.repeat(3, r.entries.size()));
    for (auto& [key, handle] : r.entries) {
        v.text(3, key);
        v.handle(350, handle);
    }
}

// An XRecord up to its data, which follows as items.
struct XRecordHead {
    Handle handle = 0, owner = 0;
    Reactor reactor;
};

template <class V>
void walk(V& v, XRecordHead& r)
{
    v.start("XRECORD");
    v.handle(5, r.handle);
    walkReactor(v, r.reactor);
    v.handle(330, r.owner);
}

// The marker that ends an XRecord's head, and its cloning flag before the data.
inline constexpr std::string_view kXRecordMarker = "AcDbXrecord";

} // namespace pellidor::dxf
