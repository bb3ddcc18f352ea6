// The DXF writer: header, tables, blocks, entities and objects of a drawing.
#include "dxfwriter.h"

#include "cadmodel.h"
#include "dxfrecords.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace pellidor {

namespace {

using dxf::kDegreesPerRadian;

// Writes uppercase hex with no leading zeros, as the reader's handle parser expects: handle 255 is
// written "FF".
std::string hex(Handle h)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(h));
    return buffer;
}

// Writes two uppercase digits per byte, high nibble first, so {0x0A, 0xFF} becomes "0AFF" and an
// empty value becomes "".
std::string hexBytes(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// Accumulates the whole file as one string of code/value line pairs. Nothing is written anywhere
// until take() hands it over.
class DxfOut {
public:
    void tag(int code, std::string_view value)
    {
        char buffer[16];
        // Right-aligns the code to a width of at least three, with CRLF line ends, so code 0
        // becomes "  0" and code 1001 keeps all four digits.
        std::snprintf(buffer, sizeof buffer, "%3d\r\n", code);
        out_ += buffer;
        out_ += value;
        out_ += "\r\n";
    }
    void text(int code, std::string_view utf8) { tag(code, dxfString(utf8)); }
    void number(int code, double value) { tag(code, dxfNumber(value)); }
    void integer(int code, long value) { tag(code, std::to_string(value)); }
    void handle(int code, Handle h) { tag(code, hex(h)); }
    void point(int code, const Point3& p)
    {
        // The y and z coordinates use the code plus 10 and plus 20, so a point at code 10 fills
        // codes 10, 20 and 30.
        number(code, p.x);
        number(code + 10, p.y);
        number(code + 20, p.z);
    }
    void point2(int code, double x, double y)
    {
        number(code, x);
        number(code + 10, y);
    }
    // Converts radians to degrees, so pi/2 is written as 90.
    void degrees(int code, double radians) { number(code, radians * kDegreesPerRadian); }
    // Room for the whole file at once: growing a long text piece by piece
    // costs more than writing it.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    // Moves the buffer out, so call this once, after the last tag.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Writes a record as the walks of dxfrecords.h visit it.
class TagWriter {
public:
    // Bridges the shared record walks onto DxfOut. On the write side every optional group and
    // every repeat count simply echoes what the record already holds.
    explicit TagWriter(DxfOut& out) : out_(out) {}
    void start(std::string_view type) { out_.tag(0, type); }
    void marker(std::string_view subclass) { out_.tag(100, subclass); }
    void constant(int code, int value) { out_.integer(code, value); }
    void constant(int code, double value) { out_.number(code, value); }
    void constant(int code, const char* value) { out_.text(code, value); }
    // The record's own flag decides, so an absent group writes nothing at all.
    bool present(int, bool writeIt) const { return writeIt; }
    std::size_t repeat(int, std::size_t count) const { return count; }
    void text(int code, const std::string& value) { out_.text(code, value); }
    void handle(int code, Handle h) { out_.handle(code, h); }
    void real(int code, double value) { out_.number(code, value); }
    void degrees(int code, double radians) { out_.degrees(code, radians); }
    void integer(int code, int value) { out_.integer(code, value); }
    void point(int code, const Point3& p) { out_.point(code, p); }
    void binary(int code, const Bytes& bytes) { out_.tag(code, hexBytes(bytes)); }
    // Items of kind None are dropped without output.
    void unknown(int) {} // the drawing keeps no code it cannot write

private:
    DxfOut& out_;
};

// Takes the record by value because the walks take a non-const reference, being shared with a
// reader that fills records in. This also lets callers pass temporaries.
template <class Record>
void writeRecord(DxfOut& out, Record record)
{
    TagWriter writer(out);
    dxf::walk(writer, record);
}

// The handles of what the file holds beyond the drawing's own objects,
// numbered on from the drawing's first free handle.
struct StructureHandles {
    // These handles are filled by planHandles in the order listed, as consecutive numbers starting
    // from the document's handle seed.
    Handle vportTable, ltypeTable, layerTable, styleTable, viewTable, ucsTable, appidTable,
        dimstyleTable, blockRecordTable;
    Handle activeVport;
    Handle modelRecord, paperRecord, modelBlock, modelEnd, paperBlock, paperEnd;
    Handle rootDict, groupDict, layoutDict, modelLayout, paperLayout, plotStyleDict, placeholder;
    // The first handle after everything the file uses, written as $HANDSEED.
    Handle seed;
};

// One dimension's block: its record, begin and end, and its picture.
struct DimensionBlock {
    // Points into the document's entity list, and blockOf matches on this address.
    const AcadDimRotated* dim;
    std::string name;
    Handle record, begin, end;
    // All six part handles are reserved even when an extension line is not drawn, so the numbering
    // does not depend on the geometry.
    std::array<Handle, 6> parts; // dimension line, extension lines, arrows, text
};

// The key under which the file's reader finds a name: its text as it reads
// back, compared as sameName compares.
std::string readBackKey(const std::string& name)
{
    // Round-trips the name through the string encoding and lowercases ASCII letters, so "Walls"
    // and "WALLS" both give "walls".
    std::string key = textOfDxfString(dxfString(name));
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Raises "Duplicate record name" when two of the names would be one in the
// file, which its reader would refuse. Only a name that is no valid UTF-8
// can lose its difference: its broken bytes are written as U+FFFD.
template <class Named>
void expectNamesApart(std::string_view what, const std::vector<std::shared_ptr<Named>>& items)
{
    // Maps each key to the first name that produced it. try_emplace never replaces an entry, so a
    // second name with the same key is reported next to the first one.
    std::map<std::string, std::string> names;
    for (const auto& item : items) {
        const auto [taken, added] = names.try_emplace(readBackKey(item->Name()), item->Name());
        if (!added)
            throw RunError(cadError(CadErr::DuplicateName).number(),
                           cadError(CadErr::DuplicateName).description() + ": the " +
                               std::string(what) + " \"" + taken->second + "\" and \"" +
                               item->Name() + "\" would be one name in a DXF file");
    }
}

// What a file holds besides its entities, and what an entity takes on
// average (a dimension with its block takes most).
constexpr std::size_t kFixedPartBytes = 32 * 1024;
// Only a capacity hint: 100 entities reserve 32768 + 60000 = 92768 bytes, and the string still
// grows past that if needed.
constexpr std::size_t kBytesPerEntity = 600;

class DxfWriter {
public:
    explicit DxfWriter(const AcadDocument& doc) : doc_(doc)
    {
        // Handles must be planned before anything is written, because the header's $HANDSEED and
        // the BLOCK_RECORD count both depend on the dimension blocks found here.
        planHandles();
        out_.reserve(kFixedPartBytes + doc.entities().size() * kBytesPerEntity);
    }

    std::string write()
    {
        // Every name check runs before any output, so a clash throws before any text is produced.
        expectNamesApart("layers", doc_.Layers().items());
        expectNamesApart("linetypes", doc_.Linetypes().items());
        expectNamesApart("text styles", doc_.TextStyles().items());
        expectNamesApart("dimension styles", doc_.DimStyles().items());
        expectNamesApart("applications", doc_.RegisteredApplications().items());
        expectNamesApart("dictionaries", doc_.dictionaries().items());
        for (const auto& dict : doc_.dictionaries().items())
            expectNamesApart("keys", dict->items());
        header();
        // The section is written empty because the file declares no classes.
        section("CLASSES", [] {});
        section("TABLES", [this] { tables(); });
        section("BLOCKS", [this] { blocks(); });
        section("ENTITIES", [this] {
            for (const auto& entity : doc_.entities())
                modelEntity(*entity);
        });
        section("OBJECTS", [this] { objects(); });
        out_.tag(0, "EOF");
        return out_.take();
    }

private:
    void planHandles()
    {
        // Assigns 23 structure handles first, then 9 per rotated dimension (record, begin, end and
        // six parts). With seed 0x100 and one dimension, the structure takes 0x100–0x116, block
        // "*D1" takes record 0x117, begin 0x118, end 0x119 and parts 0x11A–0x11F, and the seed
        // becomes 0x120.
        Handle next = doc_.handleSeed();
        for (Handle* h : {&h_.vportTable, &h_.ltypeTable, &h_.layerTable, &h_.styleTable,
                          &h_.viewTable, &h_.ucsTable, &h_.appidTable, &h_.dimstyleTable,
                          &h_.blockRecordTable, &h_.activeVport, &h_.modelRecord, &h_.paperRecord,
                          &h_.modelBlock, &h_.modelEnd, &h_.paperBlock, &h_.paperEnd, &h_.rootDict,
                          &h_.groupDict, &h_.layoutDict, &h_.modelLayout, &h_.paperLayout,
                          &h_.plotStyleDict, &h_.placeholder})
            *h = next++;
        for (const auto& entity : doc_.entities()) {
            const auto* dim = dynamic_cast<const AcadDimRotated*>(entity.get());
            if (!dim)
                continue;
            // Blocks are named "*D1", "*D2" and so on, in the order the dimensions appear among
            // the entities.
            DimensionBlock block{dim, "*D" + std::to_string(dimBlocks_.size() + 1), next, next + 1,
                                 next + 2, {}};
            next += 3;
            for (Handle& part : block.parts)
                part = next++;
            dimBlocks_.push_back(block);
        }
        h_.seed = next;
    }

    template <class Body>
    void section(std::string_view name, Body body)
    {
        out_.tag(0, "SECTION");
        out_.tag(2, name);
        body();
        out_.tag(0, "ENDSEC");
    }

    // ---- Header -------------------------------------------------------------

    void variable(std::string_view name) { out_.tag(9, name); }

    void header()
    {
        // The dimension variables in the header come from the active dimension style, not from any
        // single dimension.
        const DimValues& dim = doc_.ActiveDimStyle()->values();
        Extents extents = doc_.extents();
        section("HEADER", [&] {
            variable("$ACADVER");
            out_.tag(1, "AC1015");
            variable("$DWGCODEPAGE");
            out_.tag(3, "ANSI_1251");
            variable("$INSBASE");
            out_.point(10, {});
            variable("$EXTMIN");
            out_.point(10, extents.min);
            variable("$EXTMAX");
            out_.point(10, extents.max);
            variable("$LIMMIN");
            out_.point2(10, 0, 0);
            variable("$LIMMAX");
            // The limits match the 420 × 297 paper that both layouts declare.
            out_.point2(10, 420, 297);
            variable("$TEXTSIZE");
            out_.number(40, 2.5);
            variable("$CLAYER");
            out_.text(8, doc_.ActiveLayer()->Name());
            variable("$CELTYPE");
            out_.text(6, "ByLayer");
            variable("$CECOLOR");
            out_.integer(62, 256);
            variable("$CELWEIGHT");
            out_.integer(370, -1);
            variable("$LWDISPLAY");
            out_.integer(290, 1);
            variable("$TEXTSTYLE");
            out_.text(7, doc_.ActiveTextStyle()->Name());
            variable("$DIMSTYLE");
            out_.text(2, doc_.ActiveDimStyle()->Name());
            dimVariables(dim);
            variable("$LUNITS");
            out_.integer(70, 2);
            variable("$LUPREC");
            out_.integer(70, 4);
            variable("$MEASUREMENT");
            out_.integer(70, 1);
            variable("$INSUNITS");
            out_.integer(70, 4); // millimetres
            variable("$HANDSEED");
            // Must follow every handle in the file, including the planned structure and block
            // handles.
            out_.handle(5, h_.seed);
        });
    }

    void dimVariables(const DimValues& v)
    {
        // Every real variable goes under code 40 and every integer variable under code 70, each
        // after its $-name tag.
        const std::pair<const char*, double> reals[] = {
            {"$DIMSCALE", v.scale}, {"$DIMASZ", v.arrow}, {"$DIMEXO", v.extOffset},
            {"$DIMDLI", v.baselineSpacing}, {"$DIMEXE", v.extExtension},
            {"$DIMTXT", v.textHeight}, {"$DIMGAP", v.gap}};
        for (const auto& [name, value] : reals) {
            variable(name);
            out_.number(40, value);
        }
        const std::pair<const char*, int> integers[] = {
            {"$DIMTAD", v.textAbove}, {"$DIMTIH", v.textInsideHorizontal},
            {"$DIMTOH", v.textOutsideHorizontal}, {"$DIMTIX", v.textInside},
            {"$DIMDEC", v.decimals}};
        for (const auto& [name, value] : integers) {
            variable(name);
            out_.integer(70, value);
        }
        variable("$DIMBLK");
        out_.text(1, v.arrowBlock);
        variable("$DIMTXSTY");
        out_.text(7, v.textStyle);
    }

    // ---- Tables -------------------------------------------------------------

    template <class Records>
    void table(std::string_view name, Handle handle, int count, Records records)
    {
        out_.tag(0, "TABLE");
        out_.tag(2, name);
        out_.handle(5, handle);
        out_.handle(330, 0);
        out_.tag(100, "AcDbSymbolTable");
        // The count is written up front, so callers pass the number of records their lambda
        // writes: 0 for the empty VIEW and UCS tables.
        out_.integer(70, count);
        records();
        out_.tag(0, "ENDTAB");
    }

    // Writes a plain symbol-table record head with flags fixed at 0. Here it is used only for the
    // active viewport.
    void record(std::string_view type, Handle handle, Handle table, std::string_view subclass,
                const std::string& name, int handleCode = 5)
    {
        out_.tag(0, type);
        out_.handle(handleCode, handle);
        out_.handle(330, table);
        out_.tag(100, "AcDbSymbolTableRecord");
        out_.tag(100, subclass);
        out_.text(2, name);
        out_.integer(70, 0);
    }

    dxf::TableRecordHead head(Handle handle, Handle table, const std::string& name, int flags = 0)
    {
        return {handle, table, name, flags};
    }

    void tables()
    {
        table("VPORT", h_.vportTable, 1, [this] { activeViewport(); });
        // Only a linetype named "Continuous", compared by sameName, gets the description "Solid
        // line"; every other linetype gets an empty description.
        table("LTYPE", h_.ltypeTable, doc_.Linetypes().Count(), [this] {
            for (const auto& lt : doc_.Linetypes().items())
                writeRecord(out_, dxf::LinetypeRecord{
                                      head(lt->handle(), h_.ltypeTable, lt->Name()),
                                      sameName(lt->Name(), "Continuous") ? "Solid line" : ""});
        });
        table("LAYER", h_.layerTable, doc_.Layers().Count(), [this] {
            for (const auto& layer : doc_.Layers().items())
                layerRecord(*layer);
        });
        table("STYLE", h_.styleTable, doc_.TextStyles().Count(), [this] {
            for (const auto& style : doc_.TextStyles().items())
                writeRecord(out_, dxf::StyleRecord{head(style->handle(), h_.styleTable, style->Name()),
                                                   style->Height(), style->Width(),
                                                   style->ObliqueAngle(), style->FontFile()});
        });
        table("VIEW", h_.viewTable, 0, [] {});
        table("UCS", h_.ucsTable, 0, [] {});
        table("APPID", h_.appidTable, doc_.RegisteredApplications().Count(), [this] {
            for (const auto& app : doc_.RegisteredApplications().items())
                writeRecord(out_, dxf::AppIdRecord{head(app->handle(), h_.appidTable, app->Name())});
        });
        table("DIMSTYLE", h_.dimstyleTable, doc_.DimStyles().Count(), [this] {
            for (const auto& style : doc_.DimStyles().items())
                dimStyleRecord(*style);
        });
        // Counts the two space records plus one record per dimension block, matching the records
        // written below.
        table("BLOCK_RECORD", h_.blockRecordTable, 2 + static_cast<int>(dimBlocks_.size()), [this] {
            blockRecord(h_.modelRecord, "*Model_Space", h_.modelLayout);
            blockRecord(h_.paperRecord, "*Paper_Space", h_.paperLayout);
            for (const auto& block : dimBlocks_)
                blockRecord(block.record, block.name, 0);
        });
    }

    void activeViewport()
    {
        // An empty view gets the origin added, so the minimum and maximum used below are finite.
        Extents view = doc_.zoomedView().value_or(doc_.extents());
        if (view.empty())
            view.add({0, 0, 0});
        const double aspect = 1.5;
        const double width = std::max(view.max.x - view.min.x, 1.0);
        // Sizes the view by the larger of its y span and what its x span needs at the aspect
        // ratio, at least 1, plus 5% margin. A view of 300 × 100 gives max(100, 200, 1) * 1.05 =
        // 210.
        const double height = std::max({view.max.y - view.min.y, width / aspect, 1.0}) * 1.05;
        record("VPORT", h_.activeVport, h_.vportTable, "AcDbViewportTableRecord", "*ACTIVE");
        out_.point2(10, 0, 0);
        out_.point2(11, 1, 1);
        out_.point2(12, (view.min.x + view.max.x) / 2, (view.min.y + view.max.y) / 2);
        out_.point2(13, 0, 0);
        out_.point2(14, 10, 10);
        out_.point2(15, 10, 10);
        out_.point(16, {0, 0, 1});
        out_.point(17, {0, 0, 0});
        out_.number(40, height);
        out_.number(41, aspect);
        out_.number(42, 50);
        out_.number(43, 0);
        out_.number(44, 0);
        out_.number(50, 0);
        out_.number(51, 0);
        for (const auto& [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0},
                                          {76, 0}, {77, 0}, {78, 0}, {281, 0}, {65, 1}})
            out_.integer(code, value);
        out_.point(110, {0, 0, 0});
        out_.point(111, {1, 0, 0});
        out_.point(112, {0, 1, 0});
        out_.integer(79, 0);
        out_.number(146, 0);
    }

    void layerRecord(const AcadLayer& layer)
    {
        // Frozen and locked together give flags 1 | 4 = 5.
        const int flags =
            (layer.Freeze() ? dxf::kLayerFrozen : 0) | (layer.Lock() ? dxf::kLayerLocked : 0);
        // A layer that is off is stored with its colour negated, so colour 3 off becomes -3. The
        // plot style points at the placeholder object that objects() writes under the plot-style
        // dictionary entry "Normal".
        writeRecord(out_, dxf::LayerRecord{head(layer.handle(), h_.layerTable, layer.Name(), flags),
                                           layer.LayerOn() ? layer.Color() : -layer.Color(),
                                           layer.Linetype(), layer.Plottable() ? 1 : 0,
                                           layer.Lineweight(), h_.placeholder});
    }

    void dimStyleRecord(const AcadDimStyle& style)
    {
        // A text style name not found in the drawing leaves hasTextStyle false, so the walk writes
        // no group 340.
        const auto text = doc_.TextStyles().find(style.values().textStyle);
        writeRecord(out_, dxf::DimStyleRecord{head(style.handle(), h_.dimstyleTable, style.Name()),
                                              style.values(), static_cast<bool>(text),
                                              text ? text->handle() : 0});
    }

    void blockRecord(Handle handle, const std::string& name, Handle layout)
    {
        out_.tag(0, "BLOCK_RECORD");
        out_.handle(5, handle);
        out_.handle(330, h_.blockRecordTable);
        out_.tag(100, "AcDbSymbolTableRecord");
        out_.tag(100, "AcDbBlockTableRecord");
        out_.text(2, name);
        // Group 340 links the record to its layout, or is 0 for a block without one.
        out_.handle(340, layout);
    }

    // ---- Blocks -------------------------------------------------------------

    // The groups BLOCK and ENDBLK open with: handle, owner, layer "0".
    void blockRecordHead(const char* kind, Handle handle, Handle owner, bool paper)
    {
        out_.tag(0, kind);
        out_.handle(5, handle);
        out_.handle(330, owner);
        out_.tag(100, "AcDbEntity");
        if (paper)
            out_.integer(67, 1);
        out_.text(8, "0");
    }

    void blockBegin(Handle handle, Handle owner, const std::string& name, int flags, bool paper)
    {
        blockRecordHead("BLOCK", handle, owner, paper);
        out_.tag(100, "AcDbBlockBegin");
        out_.text(2, name);
        out_.integer(70, flags);
        out_.point(10, {});
        out_.text(3, name);
        out_.text(1, "");
    }

    void blockEnd(Handle handle, Handle owner, bool paper)
    {
        blockRecordHead("ENDBLK", handle, owner, paper);
        out_.tag(100, "AcDbBlockEnd");
    }

    void blocks()
    {
        blockBegin(h_.modelBlock, h_.modelRecord, "*Model_Space", 0, false);
        blockEnd(h_.modelEnd, h_.modelRecord, false);
        blockBegin(h_.paperBlock, h_.paperRecord, "*Paper_Space", 0, true);
        blockEnd(h_.paperEnd, h_.paperRecord, true);
        for (const auto& block : dimBlocks_) {
            // Dimension blocks pass 1 as their group-70 flags, while the two space blocks pass 0.
            // Each dimension's picture goes between its begin and end, owned by the block's
            // record.
            blockBegin(block.begin, block.record, block.name, 1, false);
            dimensionPicture(block);
            blockEnd(block.end, block.record, false);
        }
    }

    // Entity head: type, handle, owner, layer; block parts take the colour
    // of the dimension that shows them.
    void entityHead(std::string_view type, Handle handle, Handle owner, const std::string& layer,
                    bool byBlock = false)
    {
        // Goes through the shared entity-head walk, so SOLID entities get the same head layout the
        // reader expects for LINE and TEXT.
        TagWriter writer(out_);
        dxf::EntityHead head{handle, owner, layer, byBlock};
        dxf::walkEntityHead(writer, type, head);
    }

    void line(Handle handle, Handle owner, const std::string& layer, const Point3& from,
              const Point3& to, bool byBlock)
    {
        writeRecord(out_, dxf::LineRecord{{handle, owner, layer, byBlock}, from, to});
    }

    void solid(Handle handle, Handle owner, const std::array<Point3, 3>& corners)
    {
        entityHead("SOLID", handle, owner, "0", true);
        out_.tag(100, "AcDbTrace");
        out_.point(10, corners[0]);
        out_.point(11, corners[1]);
        out_.point(12, corners[2]);
        // A SOLID takes four corners, so the arrow triangle repeats its third corner.
        out_.point(13, corners[2]);
    }

    struct TextData {
        // These members are references, so a TextData must not outlive the strings it was built
        // from. Each one here is used within the call that builds it.
        const std::string& text;
        Point3 insertion, alignmentPoint;
        double height, rotation, widthFactor, oblique;
        const std::string& style;
        int alignment;
    };

    void text(Handle handle, Handle owner, const std::string& layer, const TextData& t,
              bool byBlock)
    {
        writeRecord(out_, dxf::TextRecord{{handle, owner, layer, byBlock},
                                          t.text,
                                          t.insertion,
                                          t.alignmentPoint,
                                          t.alignment != AlignLeft,
                                          t.height,
                                          t.rotation,
                                          t.widthFactor,
                                          t.oblique,
                                          t.style,
                                          dxf::horizontalGroup(t.alignment),
                                          dxf::verticalGroup(t.alignment)});
    }

    void dimensionPicture(const DimensionBlock& block)
    {
        const DimensionGeometry g = block.dim->geometry();
        const DimValues v = block.dim->values();
        // parts[0] is the dimension line, [1] and [2] are the extension lines (drawn only when
        // present), [3] and [4] are the arrows and [5] is the text. Everything goes on layer "0"
        // and takes its colour from the dimension.
        line(block.parts[0], block.record, "0", g.dimLine.from, g.dimLine.to, true);
        if (g.hasExtLine1)
            line(block.parts[1], block.record, "0", g.extLine1.from, g.extLine1.to, true);
        if (g.hasExtLine2)
            line(block.parts[2], block.record, "0", g.extLine2.from, g.extLine2.to, true);
        solid(block.parts[3], block.record, g.arrow1);
        solid(block.parts[4], block.record, g.arrow2);
        const auto style = doc_.TextStyles().find(v.textStyle);
        // The text is centred on the middle point. Width and oblique come from the text style if
        // it exists, otherwise 1 and 0.
        text(block.parts[5], block.record, "0",
             TextData{g.text, g.textMiddle, g.textMiddle, g.textHeight, g.textRotation,
                      style ? style->Width() : 1.0, style ? style->ObliqueAngle() : 0.0,
                      v.textStyle, AlignMiddleCenter},
             true);
    }

    // ---- Entities -----------------------------------------------------------

    void modelEntity(const AcadEntity& entity)
    {
        // Only lines, texts and rotated dimensions are written. An entity of any other type
        // produces no output.
        if (const auto* l = dynamic_cast<const AcadLine*>(&entity)) {
            line(l->handle(), h_.modelRecord, l->Layer(), l->StartPoint(), l->EndPoint(), false);
            xdata(l->xdata());
        } else if (const auto* t = dynamic_cast<const AcadText*>(&entity)) {
            text(t->handle(), h_.modelRecord, t->Layer(),
                 TextData{t->TextString(), t->InsertionPoint(), t->TextAlignmentPoint(),
                          t->Height(), t->Rotation(), t->ScaleFactor(), t->ObliqueAngle(),
                          t->StyleName(), t->Alignment()},
                 false);
            xdata(t->xdata());
        } else if (const auto* d = dynamic_cast<const AcadDimRotated*>(&entity)) {
            // A dimension writes its extended data itself, because its own values are merged into
            // that data first.
            dimension(*d);
        }
    }

    // The entity's extended data, application by application.
    void xdata(const std::vector<XDataGroup>& groups)
    {
        // Each group opens with its application name in code 1001. Each item is copied, because
        // walkItem takes a non-const reference.
        TagWriter writer(out_);
        for (const XDataGroup& group : groups) {
            out_.text(1001, group.application);
            for (XDataItem item : group.items)
                dxf::walkItem(writer, xdataKind(item.code), item);
        }
    }

    const DimensionBlock& blockOf(const AcadDimRotated& dim) const
    {
        for (const auto& block : dimBlocks_)
            if (block.dim == &dim)
                return block;
        // Every rotated dimension among the entities got a block in planHandles, so this is
        // reached only for a dimension that was not among them when handles were planned.
        raise(ErrNo::InvalidCall);
    }

    void dimension(const AcadDimRotated& dim)
    {
        const DimensionGeometry g = dim.geometry();
        dxf::DimensionRecord record;
        // byBlock stays false, and type and attachment keep DimensionRecord's defaults.
        record.head = {dim.handle(), h_.modelRecord, dim.Layer()};
        record.block = blockOf(dim).name;
        // The definition point is the end of the dimension line.
        record.definitionPoint = g.dimLine.to;
        record.textMiddle = g.textMiddle;
        record.ext1 = dim.ExtLine1Point();
        record.ext2 = dim.ExtLine2Point();
        record.measurement = g.measurement;
        record.rotation = dim.Rotation();
        record.style = dim.StyleName();
        writeRecord(out_, std::move(record));
        xdata(dimensionXData(dim));
    }

    // The dimension's own values go first into the extended data of the
    // registered application "ACAD", as CAD programs keep them.
    std::vector<XDataGroup> dimensionXData(const AcadDimRotated& dim) const
    {
        std::vector<XDataItem> style =
            dxf::dimensionStyleItems(dim.overrides(), [this](const std::string& name) -> Handle {
                // An unknown text style maps to handle 0, which dimensionStyleItems then leaves
                // out.
                const auto record = doc_.TextStyles().find(name);
                return record ? record->handle() : 0;
            });
        std::vector<XDataGroup> groups = dim.xdata();
        if (style.empty())
            return groups;
        // The style items must stand at the very front of the "ACAD" items, because
        // takeDimensionStyleItems reads them only from there. They are prepended to an existing
        // "ACAD" group, or a new group is put first.
        const auto acad = std::find_if(groups.begin(), groups.end(), [](const XDataGroup& g) {
            return sameName(g.application, "ACAD");
        });
        if (acad == groups.end())
            groups.insert(groups.begin(), XDataGroup{"ACAD", std::move(style)});
        else
            acad->items.insert(acad->items.begin(), style.begin(), style.end());
        return groups;
    }

    // ---- Objects ------------------------------------------------------------

    void dictionary(Handle handle, Handle owner,
                    std::vector<std::pair<std::string, Handle>> entries, bool reactor = false)
    {
        // The reactor is present only when asked for, and its owner is the dictionary's own owner.
        writeRecord(out_, dxf::DictionaryRecord{handle, owner, {reactor, owner}, std::move(entries)});
    }

    void objects()
    {
        // The root dictionary lists the three fixed dictionaries first, then each of the drawing's
        // dictionaries under its own name. The root has owner 0.
        std::vector<std::pair<std::string, Handle>> root{{"ACAD_GROUP", h_.groupDict},
                                                         {"ACAD_LAYOUT", h_.layoutDict},
                                                         {"ACAD_PLOTSTYLENAME", h_.plotStyleDict}};
        for (const auto& dict : doc_.dictionaries().items())
            root.emplace_back(dict->Name(), dict->handle());
        dictionary(h_.rootDict, 0, std::move(root));
        dictionary(h_.groupDict, h_.rootDict, {});
        dictionary(h_.layoutDict, h_.rootDict,
                   {{"Layout1", h_.paperLayout}, {"Model", h_.modelLayout}});
        dictionary(h_.plotStyleDict, h_.rootDict, {{"Normal", h_.placeholder}});
        out_.tag(0, "ACDBPLACEHOLDER");
        out_.handle(5, h_.placeholder);
        out_.handle(330, h_.plotStyleDict);
        // The model layout has tab order 0 and links the active viewport. The paper layout has tab
        // order 1 and no viewport, so it writes no group 331.
        layout(h_.modelLayout, "Model", 0, h_.modelRecord, h_.activeVport);
        layout(h_.paperLayout, "Layout1", 1, h_.paperRecord, 0);
        for (const auto& dict : doc_.dictionaries().items())
            userDictionary(*dict);
    }

    // A dictionary of the drawing's clients and its XRecords.
    void userDictionary(const AcadDictionary& dict)
    {
        std::vector<std::pair<std::string, Handle>> entries;
        for (const auto& record : dict.items())
            entries.emplace_back(record->Name(), record->handle());
        // A user dictionary is owned by the root and reports to it through its reactor.
        dictionary(dict.handle(), h_.rootDict, std::move(entries), true);
        TagWriter writer(out_);
        for (const auto& record : dict.items()) {
            // Each XRecord is owned by its dictionary and reports to it through its reactor. Its
            // items follow the marker and the group-280 flag.
            dxf::XRecordHead head{record->handle(), dict.handle(), {true, dict.handle()}};
            dxf::walk(writer, head);
            out_.tag(100, dxf::kXRecordMarker);
            out_.integer(280, 1); // a duplicate keeps the existing record
            for (XDataItem item : record->items())
                dxf::walkItem(writer, xrecordKind(item.code), item);
        }
    }

    void layout(Handle handle, std::string_view name, int tabOrder, Handle record, Handle viewport)
    {
        out_.tag(0, "LAYOUT");
        out_.handle(5, handle);
        out_.handle(330, h_.layoutDict);
        out_.tag(100, "AcDbPlotSettings");
        out_.text(1, "");
        out_.text(2, "none_device");
        out_.text(4, "ISO_A3_(420.00_x_297.00_MM)");
        out_.text(6, "");
        for (int code = 40; code <= 43; ++code)
            out_.number(code, 7.5);
        out_.number(44, 420);
        out_.number(45, 297);
        for (int code : {46, 47, 48, 49, 140, 141})
            out_.number(code, 0);
        out_.number(142, 1);
        out_.number(143, 1);
        out_.integer(70, 688);
        out_.integer(72, 1);
        out_.integer(73, 0);
        out_.integer(74, 5);
        out_.text(7, "");
        out_.integer(75, 16);
        out_.number(147, 1);
        out_.point2(148, 0, 0);
        out_.tag(100, "AcDbLayout");
        out_.text(1, name);
        out_.integer(70, 1);
        out_.integer(71, tabOrder);
        out_.point2(10, 0, 0);
        out_.point2(11, 420, 297);
        out_.point(12, {});
        out_.point(14, {0, 0, 0});
        out_.point(15, {0, 0, 0});
        out_.number(146, 0);
        out_.point(13, {});
        out_.point(16, {1, 0, 0});
        out_.point(17, {0, 1, 0});
        out_.integer(76, 0);
        // Links the layout to its block record, and to the viewport when there is one.
        out_.handle(330, record);
        if (viewport != 0)
            out_.handle(331, viewport);
    }

    // The writer only reads the document, which must outlive it.
    const AcadDocument& doc_;
    DxfOut out_;
    // Zero-initialised until planHandles fills every handle.
    StructureHandles h_{};
    // Holds the dimension blocks in entity order, which decides both the *D numbering and the
    // order of blocks in the BLOCKS section.
    std::vector<DimensionBlock> dimBlocks_;
};

} // namespace

std::string dxfText(const AcadDocument& document)
{
    // Each call plans handles afresh from the document's seed, so two calls on an unchanged
    // document give the same text.
    return DxfWriter(document).write();
}

} // namespace pellidor
