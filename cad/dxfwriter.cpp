// The DXF writer: header, tables, blocks, entities and objects of a drawing.
#include "dxfwriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pellidor {

namespace {

// Converts the radians that the drawing keeps into the degrees written under angle codes. For
// example, π/2 becomes 90.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Windows-1251 characters 0x80..0xFF (0 where the code page has none).
constexpr std::array<char16_t, 128> kCp1251High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Windows-1251 byte of a character above 0x7F; 0 when there is none.
unsigned char cp1251Byte(char32_t c)
{
    // Fast path for the contiguous block of 64 characters U+0410..U+044F, which land on bytes
    // 0xC0..0xFF in order. For example, U+0416 gives 0xC0 + 6 = 0xC6.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    // Any other character is looked up by a linear scan of the 128-entry table, and a match at
    // index i gives byte 0x80 + i. Zero entries are skipped so that the code page's gaps never
    // match.
    for (std::size_t i = 0; i < kCp1251High.size(); ++i)
        if (kCp1251High[i] != 0 && kCp1251High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    // Zero tells dxfString to fall back to a \U+ escape, since no byte of the code page stands for
    // the character.
    return 0;
}

// The next character of a UTF-8 text; a broken sequence gives U+FFFD.
char32_t nextCharacter(std::string_view text, std::size_t& i)
{
    // Precondition: i is below text.size() on entry. On return, i has advanced past every byte
    // that was consumed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Bytes below 0x80 are ASCII and are returned as they are.
    const unsigned char first = byte(i++);
    if (first < 0x80)
        return first;
    // The lead byte gives the count of continuation bytes: 0xC0..0xDF take 1, 0xE0..0xEF take 2,
    // 0xF0 and above take 3. A stray continuation byte (0x80..0xBF) gets -1.
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    // A stray continuation byte is consumed alone and becomes U+FFFD, so the scan still moves
    // forward by one byte.
    if (extra < 0)
        return 0xFFFD;
    // Keeps only the payload bits of the lead byte: the mask is 0x1F for one extra byte, 0x0F for
    // two and 0x07 for three.
    char32_t c = first & (0x3F >> extra);
    // Each continuation byte adds six bits. For D0 96, this gives (0x10 << 6) | 0x16 = U+0416.
    for (; extra > 0; --extra) {
        // A truncated or broken sequence stops here without consuming the offending byte, so the
        // next call reads that byte afresh as a possible lead byte.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

// Handles are written as uppercase hexadecimal with no leading zeros; for example, 255 gives "FF".
std::string hex(Handle h)
{
    // Sixteen bytes hold any unsigned value in hex plus the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(h));
    return buffer;
}

// Text alignments as the DXF codes 72 (horizontal) and 73 (vertical).
int dxfHorizontal(int alignment)
{
    // These three alignments are written under code 72 with their own values, and they carry no
    // vertical part.
    if (alignment == AlignAligned || alignment == AlignMiddle || alignment == AlignFit)
        return alignment; // 3, 4, 5
    // All other alignments contribute only their horizontal component to code 72; their vertical
    // component goes to code 73 through dxfVertical.
    return horizontalPart(alignment);
}

int dxfVertical(int alignment)
{
    // The alignments numbered up to AlignFit have no vertical component in the file, so they get
    // 0.
    return alignment <= AlignFit ? 0 : verticalPart(alignment);
}

// Accumulates the file text as group-code/value pairs. Each pair is two CRLF-terminated lines.
// Values pass through dxfString or dxfNumber, so everything appended is already in Windows-1251.
class DxfOut {
public:
    // The code is right-aligned in a field of at least three characters: 0 becomes "  0", 330
    // stays "330" and 1001 takes four.
    void tag(int code, std::string_view value)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%3d\r\n", code);
        out_ += buffer;
        out_ += value;
        out_ += "\r\n";
    }
    // Converts UTF-8 to Windows-1251 with caret and \U+ escapes before the text is written.
    void text(int code, std::string_view utf8) { tag(code, dxfString(utf8)); }
    // Numbers always carry a decimal point or exponent, as dxfNumber ensures.
    void number(int code, double value) { tag(code, dxfNumber(value)); }
    // Integers are written in plain decimal, with a minus sign where negative.
    void integer(int code, long value) { tag(code, std::to_string(value)); }
    // Handles are written in hex through hex().
    void handle(int code, Handle h) { tag(code, hex(h)); }
    // The three coordinates go under code, code + 10 and code + 20. For example, 10 gives the
    // codes 10, 20 and 30.
    void point(int code, const Point3& p)
    {
        number(code, p.x);
        number(code + 10, p.y);
        number(code + 20, p.z);
    }
    // Same scheme as point() but without z, so only code and code + 10 are written.
    void point2(int code, double x, double y)
    {
        number(code, x);
        number(code + 10, y);
    }
    // Used wherever the model stores an angle in radians.
    void degrees(int code, double radians) { number(code, radians * kDegreesPerRadian); }
    // Room for the whole file at once: growing a long text piece by piece
    // costs more than writing it.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    // Moves the text out and leaves the buffer spent. It is called once, at the end of
    // DxfWriter::write.
    std::string take() { return std::move(out_); }

private:
    // Grows only by appending. Nothing is ever rewritten in place.
    std::string out_;
};

// The handles of what the file holds beyond the drawing's own objects,
// numbered on from the drawing's first free handle.
struct StructureHandles {
    // The nine symbol-table headers, each the owner (code 330) of its records.
    Handle vportTable, ltypeTable, layerTable, styleTable, viewTable, ucsTable, appidTable,
        dimstyleTable, blockRecordTable;
    // The single *ACTIVE viewport record. The model layout points at it under code 331.
    Handle activeVport;
    // Block records and their BLOCK/ENDBLK pairs for model space and paper space.
    Handle modelRecord, paperRecord, modelBlock, modelEnd, paperBlock, paperEnd;
    // Objects-section handles. The placeholder is shared: every layer points at it and the
    // "Normal" plot-style entry names it.
    Handle rootDict, groupDict, layoutDict, modelLayout, paperLayout, plotStyleDict, placeholder;
    // One past the last handle that planHandles hands out. It is written as $HANDSEED.
    Handle seed;
};

// One dimension's block: its record, begin and end, and its picture.
struct DimensionBlock {
    // Points into the document's entity list. blockOf matches dimensions by this address.
    const AcadDimRotated* dim;
    // "*D1", "*D2" and so on, numbered in entity order.
    std::string name;
    // Three consecutive handles, followed directly by the six parts.
    Handle record, begin, end;
    // All six handles are reserved even when an extension line is not drawn.
    std::array<Handle, 6> parts; // dimension line, extension lines, arrows, text
};

// What a file holds besides its entities, and what an entity takes on
// average (a dimension with its block takes most).
constexpr std::size_t kFixedPartBytes = 32 * 1024;
// The reserve is only an estimate. For example, 1000 entities reserve 32768 + 600000 bytes; a
// longer text still grows as needed.
constexpr std::size_t kBytesPerEntity = 600;

// Writes one document once. The constructor plans every handle the file needs beyond the
// document's own. write() then emits the sections in order, reading the plan through h_ and
// dimBlocks_.
class DxfWriter {
public:
    // Planning has to happen here, before write(). The header needs h_.seed, and the tables,
    // blocks and entities all need the dimension blocks.
    explicit DxfWriter(const AcadDocument& doc) : doc_(doc)
    {
        planHandles();
        out_.reserve(kFixedPartBytes + doc.entities().size() * kBytesPerEntity);
    }

    // The section order is fixed: HEADER, an empty CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS,
    // then EOF. Each section refers to handles planned in advance, not to anything written
    // earlier.
    std::string write()
    {
        header();
        // The CLASSES section is written even though it has no content.
        section("CLASSES", [] {});
        section("TABLES", [this] { tables(); });
        section("BLOCKS", [this] { blocks(); });
        // The model-space entities go here, owned by the *Model_Space record, rather than between
        // the model block's BLOCK and ENDBLK.
        section("ENTITIES", [this] {
            for (const auto& entity : doc_.entities())
                modelEntity(*entity);
        });
        section("OBJECTS", [this] { objects(); });
        // Closes the file after the last section.
        out_.tag(0, "EOF");
        return out_.take();
    }

private:
    // The 23 structure handles are numbered first, followed by nine per dimension: record, begin,
    // end and six parts. For example, a seed of 0x100 with two dimensions gives the first block
    // 0x117..0x11F, the second block 0x120..0x128, and h_.seed = 0x129.
    void planHandles()
    {
        // Starts at the document's first free handle so that the new handles never collide with
        // those of its layers, styles or entities.
        Handle next = doc_.handleSeed();
        for (Handle* h : {&h_.vportTable, &h_.ltypeTable, &h_.layerTable, &h_.styleTable,
                          &h_.viewTable, &h_.ucsTable, &h_.appidTable, &h_.dimstyleTable,
                          &h_.blockRecordTable, &h_.activeVport, &h_.modelRecord, &h_.paperRecord,
                          &h_.modelBlock, &h_.modelEnd, &h_.paperBlock, &h_.paperEnd, &h_.rootDict,
                          &h_.groupDict, &h_.layoutDict, &h_.modelLayout, &h_.paperLayout,
                          &h_.plotStyleDict, &h_.placeholder})
            *h = next++;
        // Entities are walked in the same order as in the ENTITIES section, so the block numbers
        // follow that order.
        for (const auto& entity : doc_.entities()) {
            // Only rotated dimensions get a block. Lines and texts need no extra handles.
            const auto* dim = dynamic_cast<const AcadDimRotated*>(entity.get());
            if (!dim)
                continue;
            // The name uses the count so far plus one, so the first dimension gets "*D1".
            DimensionBlock block{dim, "*D" + std::to_string(dimBlocks_.size() + 1), next, next + 1,
                                 next + 2, {}};
            // Skips past the record, begin and end handles that were just assigned.
            next += 3;
            // The six part handles follow the end handle directly.
            for (Handle& part : block.parts)
                part = next++;
            dimBlocks_.push_back(block);
        }
        // After the loop, next is one past the last handle used, which is the value $HANDSEED must
        // hold.
        h_.seed = next;
    }

    // Wraps whatever body writes between a SECTION/name pair and ENDSEC.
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

    // The current layer, text style and dimension style are written by name. The dimension
    // variables come from the active dimension style.
    void header()
    {
        // The header's dimension variables mirror the active style, not any single dimension's
        // overrides.
        const DimValues& dim = doc_.ActiveDimStyle()->values();
        // Computed before the section opens, and used for $EXTMIN and $EXTMAX.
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
            // The limits match the 420 × 297 paper set in both layouts.
            out_.point2(10, 420, 297);
            variable("$TEXTSIZE");
            out_.number(40, 2.5);
            variable("$CLAYER");
            // Layer, linetype and style names go through text(), so they are written in
            // Windows-1251.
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
            // The dimension variables sit between $DIMSTYLE and $LUNITS.
            dimVariables(dim);
            variable("$LUNITS");
            out_.integer(70, 2);
            variable("$LUPREC");
            out_.integer(70, 4);
            variable("$MEASUREMENT");
            out_.integer(70, 1);
            variable("$INSUNITS");
            // The code 70 integers that precede this one are written without explanation.
            out_.integer(70, 4); // millimetres
            variable("$HANDSEED");
            // Must be the value that planHandles computed; any handle written in the file lies
            // below it.
            out_.handle(5, h_.seed);
        });
    }

    // Reals are written under code 40 and integers under code 70, in the listed order. The arrow
    // block and the text style are written by name.
    void dimVariables(const DimValues& v)
    {
        // Each pair is a header variable name and the style value it takes.
        const std::pair<const char*, double> reals[] = {
            {"$DIMSCALE", v.scale}, {"$DIMASZ", v.arrow}, {"$DIMEXO", v.extOffset},
            {"$DIMDLI", v.baselineSpacing}, {"$DIMEXE", v.extExtension},
            {"$DIMTXT", v.textHeight}, {"$DIMGAP", v.gap}};
        for (const auto& [name, value] : reals) {
            variable(name);
            out_.number(40, value);
        }
        // These values go out as integers under code 70.
        const std::pair<const char*, int> integers[] = {
            {"$DIMTAD", v.textAbove}, {"$DIMTIH", v.textInsideHorizontal},
            {"$DIMTOH", v.textOutsideHorizontal}, {"$DIMTIX", v.textInside},
            {"$DIMDEC", v.decimals}};
        for (const auto& [name, value] : integers) {
            variable(name);
            out_.integer(70, value);
        }
        variable("$DIMBLK");
        // The arrow block and the text style are texts, not handles.
        out_.text(1, v.arrowBlock);
        variable("$DIMTXSTY");
        out_.text(7, v.textStyle);
    }

    // ---- Tables -------------------------------------------------------------

    template <class Records>
    void table(std::string_view name, Handle handle, int count, Records records)
    {
        // The table header carries the planned table handle, owner 0 and the record count under
        // code 70. The records then follow, ending with ENDTAB.
        out_.tag(0, "TABLE");
        out_.tag(2, name);
        out_.handle(5, handle);
        out_.handle(330, 0);
        out_.tag(100, "AcDbSymbolTable");
        // The count is passed in, not counted from the records; each caller gives the size of the
        // collection it then walks.
        out_.integer(70, count);
        records();
        out_.tag(0, "ENDTAB");
    }

    // The common record head: the handle goes under handleCode (5 by default, 105 for DIMSTYLE),
    // the owner is the table, then come two subclass markers, the name and flags 0.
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

    // The tables are written in a fixed order, each with the handle planned for it. VIEW and UCS
    // are always empty.
    void tables()
    {
        // Always exactly one record: the *ACTIVE viewport.
        table("VPORT", h_.vportTable, 1, [this] { activeViewport(); });
        table("LTYPE", h_.ltypeTable, doc_.Linetypes().Count(), [this] {
            for (const auto& lt : doc_.Linetypes().items()) {
                record("LTYPE", lt->handle(), h_.ltypeTable, "AcDbLinetypeTableRecord", lt->Name());
                // Only the linetype named Continuous gets a description; every other linetype gets
                // an empty one.
                out_.text(3, sameName(lt->Name(), "Continuous") ? "Solid line" : "");
                out_.integer(72, 65);
                out_.integer(73, 0);
                // No dash elements follow, so every linetype is written with length 0.
                out_.number(40, 0.0);
            }
        });
        table("LAYER", h_.layerTable, doc_.Layers().Count(), [this] {
            for (const auto& layer : doc_.Layers().items())
                layerRecord(*layer);
        });
        table("STYLE", h_.styleTable, doc_.TextStyles().Count(), [this] {
            for (const auto& style : doc_.TextStyles().items()) {
                record("STYLE", style->handle(), h_.styleTable, "AcDbTextStyleTableRecord",
                       style->Name());
                // The text style's height, width factor and oblique angle come from the style,
                // with the angle in degrees.
                out_.number(40, style->Height());
                out_.number(41, style->Width());
                out_.degrees(50, style->ObliqueAngle());
                out_.integer(71, 0);
                // The last height used is written as the fixed 2.5, the same as $TEXTSIZE.
                out_.number(42, 2.5);
                // Code 3 holds the font file and code 4 an empty big-font file.
                out_.text(3, style->FontFile());
                out_.text(4, "");
            }
        });
        table("VIEW", h_.viewTable, 0, [] {});
        table("UCS", h_.ucsTable, 0, [] {});
        table("APPID", h_.appidTable, doc_.RegisteredApplications().Count(), [this] {
            for (const auto& app : doc_.RegisteredApplications().items())
                record("APPID", app->handle(), h_.appidTable, "AcDbRegAppTableRecord", app->Name());
        });
        table("DIMSTYLE", h_.dimstyleTable, doc_.DimStyles().Count(), [this] {
            for (const auto& style : doc_.DimStyles().items())
                dimStyleRecord(*style);
        });
        // Two fixed records, one for each space, plus one per dimension block.
        table("BLOCK_RECORD", h_.blockRecordTable, 2 + static_cast<int>(dimBlocks_.size()), [this] {
            blockRecord(h_.modelRecord, "*Model_Space", h_.modelLayout);
            blockRecord(h_.paperRecord, "*Paper_Space", h_.paperLayout);
            for (const auto& block : dimBlocks_)
                blockRecord(block.record, block.name, 0);
        });
    }

    // The *ACTIVE view is centred on the zoomed view, or on the extents when there is none. Its
    // height lets the whole width fit a 1.5 aspect window with a 5% margin.
    void activeViewport()
    {
        Extents view = doc_.zoomedView().value_or(doc_.extents());
        // An empty drawing gets a box of just the origin, so width and height fall back to 1.
        if (view.empty())
            view.add({0, 0, 0});
        const double aspect = 1.5;
        const double width = std::max(view.max.x - view.min.x, 1.0);
        // For example, a view of 300 × 100 gives max(100, 300 / 1.5, 1) × 1.05 = 210, so the
        // width, not the height, sets the zoom.
        const double height = std::max({view.max.y - view.min.y, width / aspect, 1.0}) * 1.05;
        record("VPORT", h_.activeVport, h_.vportTable, "AcDbViewportTableRecord", "*ACTIVE");
        out_.point2(10, 0, 0);
        out_.point2(11, 1, 1);
        // The view centre is the middle of the chosen box; for a box from (0,0) to (300,100) it is
        // (150, 50).
        out_.point2(12, (view.min.x + view.max.x) / 2, (view.min.y + view.max.y) / 2);
        out_.point2(13, 0, 0);
        out_.point2(14, 10, 10);
        out_.point2(15, 10, 10);
        out_.point(16, {0, 0, 1});
        out_.point(17, {0, 0, 0});
        // Code 40 gets the computed view height, code 41 the same 1.5 aspect that sized it.
        out_.number(40, height);
        out_.number(41, aspect);
        out_.number(42, 50);
        out_.number(43, 0);
        out_.number(44, 0);
        out_.number(50, 0);
        out_.number(51, 0);
        // Fixed viewport settings, written as pairs of code and integer value.
        for (const auto& [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0},
                                          {76, 0}, {77, 0}, {78, 0}, {281, 0}, {65, 1}})
            out_.integer(code, value);
        out_.point(110, {0, 0, 0});
        out_.point(111, {1, 0, 0});
        out_.point(112, {0, 1, 0});
        out_.integer(79, 0);
        out_.number(146, 0);
    }

    // Layers use their own head, not record(), because their flags come from the freeze and lock
    // states.
    void layerRecord(const AcadLayer& layer)
    {
        out_.tag(0, "LAYER");
        out_.handle(5, layer.handle());
        out_.handle(330, h_.layerTable);
        out_.tag(100, "AcDbSymbolTableRecord");
        out_.tag(100, "AcDbLayerTableRecord");
        out_.text(2, layer.Name());
        // Frozen adds 1 and locked adds 4, so a layer that is both gets 5.
        out_.integer(70, (layer.Freeze() ? 1 : 0) | (layer.Lock() ? 4 : 0));
        // A layer that is off is written with its colour negated; for example, colour 3 becomes
        // -3.
        out_.integer(62, layer.LayerOn() ? layer.Color() : -layer.Color());
        out_.text(6, layer.Linetype());
        out_.integer(290, layer.Plottable() ? 1 : 0);
        out_.integer(370, layer.Lineweight());
        // Every layer names the shared placeholder, which the "Normal" plot-style entry also
        // names.
        out_.handle(390, h_.placeholder);
    }

    // The style's own values are written under the DIMSTYLE codes, with the record handle under
    // 105.
    void dimStyleRecord(const AcadDimStyle& style)
    {
        const DimValues& v = style.values();
        record("DIMSTYLE", style.handle(), h_.dimstyleTable, "AcDbDimStyleTableRecord",
               style.Name(), 105);
        out_.number(40, v.scale);
        out_.number(41, v.arrow);
        out_.number(42, v.extOffset);
        out_.number(43, v.baselineSpacing);
        out_.number(44, v.extExtension);
        out_.number(140, v.textHeight);
        out_.number(147, v.gap);
        out_.integer(73, v.textInsideHorizontal);
        out_.integer(74, v.textOutsideHorizontal);
        out_.integer(77, v.textAbove);
        out_.integer(174, v.textInside);
        out_.integer(271, v.decimals);
        out_.integer(277, 2); // decimal units
        // The text style is looked up by name. When no style of that name exists, code 340 is left
        // out.
        if (const auto text = doc_.TextStyles().find(v.textStyle))
            out_.handle(340, text->handle());
    }

    // Links a block record to its layout under code 340. Dimension blocks pass 0.
    void blockRecord(Handle handle, const std::string& name, Handle layout)
    {
        out_.tag(0, "BLOCK_RECORD");
        out_.handle(5, handle);
        out_.handle(330, h_.blockRecordTable);
        out_.tag(100, "AcDbSymbolTableRecord");
        out_.tag(100, "AcDbBlockTableRecord");
        out_.text(2, name);
        out_.handle(340, layout);
    }

    // ---- Blocks -------------------------------------------------------------

    void blockBegin(Handle handle, Handle owner, const std::string& name, int flags, bool paper)
    {
        // Every block begins on layer "0" with its base point at the origin. Code 67 = 1 marks
        // paper space.
        out_.tag(0, "BLOCK");
        out_.handle(5, handle);
        out_.handle(330, owner);
        out_.tag(100, "AcDbEntity");
        if (paper)
            out_.integer(67, 1);
        out_.text(8, "0");
        out_.tag(100, "AcDbBlockBegin");
        out_.text(2, name);
        out_.integer(70, flags);
        out_.point(10, {});
        // The name is written a second time under code 3.
        out_.text(3, name);
        out_.text(1, "");
    }

    // The ENDBLK must carry the same owner and paper flag as its BLOCK.
    void blockEnd(Handle handle, Handle owner, bool paper)
    {
        out_.tag(0, "ENDBLK");
        out_.handle(5, handle);
        out_.handle(330, owner);
        out_.tag(100, "AcDbEntity");
        if (paper)
            out_.integer(67, 1);
        out_.text(8, "0");
        out_.tag(100, "AcDbBlockEnd");
    }

    // The two space blocks are written empty. Each dimension block holds the dimension's picture,
    // and flags 1 is passed for those blocks.
    void blocks()
    {
        blockBegin(h_.modelBlock, h_.modelRecord, "*Model_Space", 0, false);
        blockEnd(h_.modelEnd, h_.modelRecord, false);
        blockBegin(h_.paperBlock, h_.paperRecord, "*Paper_Space", 0, true);
        blockEnd(h_.paperEnd, h_.paperRecord, true);
        // Dimension blocks are written in plan order, matching the BLOCK_RECORD table.
        for (const auto& block : dimBlocks_) {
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
        // The owner is the block record of the block or space that holds the entity.
        out_.tag(0, type);
        out_.handle(5, handle);
        out_.handle(330, owner);
        out_.tag(100, "AcDbEntity");
        out_.text(8, layer);
        if (byBlock)
            out_.integer(62, 0);
    }

    void line(Handle handle, Handle owner, const std::string& layer, const Point3& from,
              const Point3& to, bool byBlock)
    {
        // Model lines keep their own colour. Parts of a dimension picture pass byBlock.
        entityHead("LINE", handle, owner, layer, byBlock);
        out_.tag(100, "AcDbLine");
        out_.point(10, from);
        out_.point(11, to);
    }

    // The three corners fill a triangle. The fourth corner repeats the third, since a SOLID always
    // takes four.
    void solid(Handle handle, Handle owner, const std::array<Point3, 3>& corners)
    {
        entityHead("SOLID", handle, owner, "0", true);
        out_.tag(100, "AcDbTrace");
        out_.point(10, corners[0]);
        out_.point(11, corners[1]);
        out_.point(12, corners[2]);
        out_.point(13, corners[2]);
    }

    // Holds references to the caller's strings, so it must be used within the same call that
    // builds it.
    struct TextData {
        const std::string& text;
        Point3 insertion, alignmentPoint;
        double height, rotation, widthFactor, oblique;
        const std::string& style;
        int alignment;
    };

    // Writes the insertion point, height, text, rotation, width factor, oblique angle, style name
    // and horizontal alignment. The vertical alignment follows under a second AcDbText marker.
    void text(Handle handle, Handle owner, const std::string& layer, const TextData& t,
              bool byBlock)
    {
        entityHead("TEXT", handle, owner, layer, byBlock);
        out_.tag(100, "AcDbText");
        out_.point(10, t.insertion);
        out_.number(40, t.height);
        out_.text(1, t.text);
        out_.degrees(50, t.rotation);
        out_.number(41, t.widthFactor);
        out_.degrees(51, t.oblique);
        out_.text(7, t.style);
        out_.integer(72, dxfHorizontal(t.alignment));
        // A left-aligned text has no alignment point, so code 11 is omitted.
        if (t.alignment != AlignLeft)
            out_.point(11, t.alignmentPoint);
        out_.tag(100, "AcDbText");
        out_.integer(73, dxfVertical(t.alignment));
    }

    void dimensionPicture(const DimensionBlock& block)
    {
        // The geometry is computed once and supplies all six parts of the picture.
        const DimensionGeometry g = block.dim->geometry();
        const DimValues v = block.dim->values();
        // The dimension line is always drawn; each extension line is drawn only when the geometry
        // has it.
        line(block.parts[0], block.record, "0", g.dimLine.from, g.dimLine.to, true);
        if (g.hasExtLine1)
            line(block.parts[1], block.record, "0", g.extLine1.from, g.extLine1.to, true);
        if (g.hasExtLine2)
            line(block.parts[2], block.record, "0", g.extLine2.from, g.extLine2.to, true);
        // Both arrows are always written, as filled triangles.
        solid(block.parts[3], block.record, g.arrow1);
        solid(block.parts[4], block.record, g.arrow2);
        // When the style is not found, the text falls back to width factor 1.0 and oblique angle
        // 0.
        const auto style = doc_.TextStyles().find(v.textStyle);
        // The text is centred on textMiddle, which serves as both the insertion point and the
        // alignment point.
        text(block.parts[5], block.record, "0",
             TextData{g.text, g.textMiddle, g.textMiddle, g.textHeight, g.textRotation,
                      style ? style->Width() : 1.0, style ? style->ObliqueAngle() : 0.0,
                      v.textStyle, AlignMiddleCenter},
             true);
    }

    // ---- Entities -----------------------------------------------------------

    void modelEntity(const AcadEntity& entity)
    {
        // Only lines, texts and rotated dimensions are written. Any other kind of entity is left
        // out of the file.
        if (const auto* l = dynamic_cast<const AcadLine*>(&entity)) {
            line(l->handle(), h_.modelRecord, l->Layer(), l->StartPoint(), l->EndPoint(), false);
        } else if (const auto* t = dynamic_cast<const AcadText*>(&entity)) {
            text(t->handle(), h_.modelRecord, t->Layer(),
                 TextData{t->TextString(), t->InsertionPoint(), t->TextAlignmentPoint(),
                          t->Height(), t->Rotation(), t->ScaleFactor(), t->ObliqueAngle(),
                          t->StyleName(), t->Alignment()},
                 false);
        } else if (const auto* d = dynamic_cast<const AcadDimRotated*>(&entity)) {
            // The dimension's picture lives in its own block; this writes only the DIMENSION
            // entity that names it.
            dimension(*d);
        }
    }

    // Finds the block planned for this dimension by comparing addresses, in a linear scan.
    const DimensionBlock& blockOf(const AcadDimRotated& dim) const
    {
        for (const auto& block : dimBlocks_)
            if (block.dim == &dim)
                return block;
        // Reached only when the dimension was not among the entities that planHandles walked.
        raise(ErrNo::InvalidCall);
    }

    void dimension(const AcadDimRotated& dim)
    {
        const DimensionGeometry g = dim.geometry();
        // Unlike the parts of its picture, the DIMENSION entity keeps its own colour.
        entityHead("DIMENSION", dim.handle(), h_.modelRecord, dim.Layer());
        out_.tag(100, "AcDbDimension");
        // Links the entity to the block whose picture it shows.
        out_.text(2, blockOf(dim).name);
        // Code 10 holds the end of the dimension line and code 11 the text middle.
        out_.point(10, g.dimLine.to);
        out_.point(11, g.textMiddle);
        out_.integer(70, 32); // rotated, its block used by it alone
        out_.integer(71, 5);  // text attached at its middle centre
        // Code 42 holds the measured value.
        out_.number(42, g.measurement);
        out_.text(3, dim.StyleName());
        out_.tag(100, "AcDbAlignedDimension");
        // The two points measured from, under codes 13 and 14.
        out_.point(13, dim.ExtLine1Point());
        out_.point(14, dim.ExtLine2Point());
        out_.degrees(50, dim.Rotation());
        out_.tag(100, "AcDbRotatedDimension");
        // Written last, after the rotated-dimension subclass marker.
        dimensionOverrides(dim.overrides());
    }

    // The dimension's own values, as the registered application "ACAD"
    // keeps them: pairs of a dimension-variable code and its value.
    void dimensionOverrides(const DimOverrides& o)
    {
        // A dimension with no overrides gets no extended data at all.
        if (o.empty())
            return;
        out_.tag(1001, "ACAD");
        out_.text(1000, "DSTYLE");
        out_.tag(1002, "{");
        // Each present real is written as its dimension-variable code under 1070, then its value
        // under 1040. For example, an arrow of 3 gives 1070/41 followed by 1040/3.0.
        const auto real = [this](int code, const std::optional<double>& value) {
            if (!value)
                return;
            out_.integer(1070, code);
            out_.number(1040, *value);
        };
        // Integers use 1070 for both the code and the value.
        const auto integer = [this](int code, const std::optional<int>& value) {
            if (!value)
                return;
            out_.integer(1070, code);
            out_.integer(1070, *value);
        };
        // The text style goes in as a handle under 1005, with code 340. An unknown style name is
        // skipped without any error.
        if (o.textStyle) {
            if (const auto style = doc_.TextStyles().find(*o.textStyle)) {
                out_.integer(1070, 340);
                out_.handle(1005, style->handle());
            }
        }
        real(41, o.arrow);
        real(147, o.gap);
        real(140, o.textHeight);
        real(40, o.scale);
        integer(73, o.textInsideHorizontal);
        integer(174, o.textInside);
        integer(271, o.decimals);
        out_.tag(1002, "}");
    }

    // ---- Objects ------------------------------------------------------------

    void dictionary(Handle handle, Handle owner,
                    std::initializer_list<std::pair<std::string_view, Handle>> entries)
    {
        // Code 281 = 1 is written for every dictionary. Each entry is its name under 3 followed by
        // its handle under 350.
        out_.tag(0, "DICTIONARY");
        out_.handle(5, handle);
        out_.handle(330, owner);
        out_.tag(100, "AcDbDictionary");
        out_.integer(281, 1);
        for (const auto& [name, entry] : entries) {
            out_.tag(3, name);
            out_.handle(350, entry);
        }
    }

    // Root owner 0 holds the group, layout and plot-style dictionaries. The layout dictionary
    // points to the two LAYOUT objects, which point back to their block records.
    void objects()
    {
        dictionary(h_.rootDict, 0,
                   {{"ACAD_GROUP", h_.groupDict}, {"ACAD_LAYOUT", h_.layoutDict},
                    {"ACAD_PLOTSTYLENAME", h_.plotStyleDict}});
        // The group dictionary is written empty.
        dictionary(h_.groupDict, h_.rootDict, {});
        dictionary(h_.layoutDict, h_.rootDict,
                   {{"Layout1", h_.paperLayout}, {"Model", h_.modelLayout}});
        dictionary(h_.plotStyleDict, h_.rootDict, {{"Normal", h_.placeholder}});
        // The placeholder is owned by the plot-style dictionary.
        out_.tag(0, "ACDBPLACEHOLDER");
        out_.handle(5, h_.placeholder);
        out_.handle(330, h_.plotStyleDict);
        // Only the model layout names a viewport; the paper layout passes 0, so its 331 is left
        // out.
        layout(h_.modelLayout, "Model", 0, h_.modelRecord, h_.activeVport);
        layout(h_.paperLayout, "Layout1", 1, h_.paperRecord, 0);
    }

    // Both layouts share the same A3 plot settings. They differ only in name, tab order, block
    // record and viewport.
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
        // Codes 40 through 43 all get 7.5.
        for (int code = 40; code <= 43; ++code)
            out_.number(code, 7.5);
        // The 420 × 297 paper size matches $LIMMAX and the layout limits under codes 10 and 11.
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
        // Model is 0 and Layout1 is 1.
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
        // A second 330, after the layout's owner, names the block record of the space that the
        // layout shows.
        out_.handle(330, record);
        if (viewport != 0)
            out_.handle(331, viewport);
    }

    // Only a reference is held, so the document must outlive the writer; dxfText makes and uses
    // the writer in one expression.
    const AcadDocument& doc_;
    DxfOut out_;
    // Zero until planHandles fills every field in the constructor.
    StructureHandles h_{};
    // In entity order; blockOf and the tables read this vector.
    std::vector<DimensionBlock> dimBlocks_;
};

} // namespace

// Control characters become a caret followed by the character plus 0x40, so a tab (0x09) becomes
// "^I". A caret itself becomes "^ ". Characters outside ASCII and the code page become \U+XXXX.
std::string dxfString(std::string_view utf8)
{
    std::string out;
    // This is only a starting size: Cyrillic shrinks from two bytes to one, but escapes grow.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCharacter(utf8, i);
        // A broken UTF-8 sequence arrives here as U+FFFD, so it falls through to the escape
        // branch.
        if (c < 0x20) {
            out += '^';
            out += static_cast<char>(c + 0x40);
        } else if (c == '^') {
            out += "^ ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char b = cp1251Byte(c)) {
            out += static_cast<char>(b);
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\U+%04X",
                          static_cast<unsigned>(c > 0xFFFF ? 0xFFFD : c));
            out += buffer;
        }
    }
    return out;
}

// Returns the shortest form that to_chars gives.
std::string dxfNumber(double value)
{
    // NaN, the infinities, and both +0 and -0 all become "0.0".
    if (!std::isfinite(value) || value == 0.0)
        return "0.0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Ensures there is a decimal point or exponent: 420 becomes "420.0", while 1e+20 and 2.5 stay
    // as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string dxfText(const AcadDocument& document)
{
    // A fresh writer plans its handles and writes the whole file once.
    return DxfWriter(document).write();
}

} // namespace pellidor
