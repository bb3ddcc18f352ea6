// Text alignment groups and a dimension's own values as extended data.
#include "dxfrecords.h"

#include "cadmodel.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace pellidor::dxf {

// Group 72 has values of its own for aligned, middle and fit, so those three alignments pass
// through unchanged. Every other alignment gives its horizontal part.
int horizontalGroup(int alignment)
{
    if (alignment == AlignAligned || alignment == AlignMiddle || alignment == AlignFit)
        return alignment; // 3, 4, 5
    return horizontalPart(alignment);
}

int verticalGroup(int alignment)
{
    // Alignments up to AlignFit sit on the baseline and so have vertical group 0. Every later
    // alignment gives its vertical part.
    return alignment <= AlignFit ? 0 : verticalPart(alignment);
}

int alignmentOfGroups(int horizontal, int vertical)
{
    // With vertical group 0, only horizontal values from AlignLeft through AlignFit name an
    // alignment. Otherwise the pair picks a cell of a three-by-three block starting at
    // AlignTopLeft, one row per vertical value from 3 down to 1. Horizontal 2 with vertical 1
    // gives AlignTopLeft + (3 - 1) * 3 + 2 = AlignTopLeft + 8, and vertical 3 with horizontal 0
    // gives AlignTopLeft itself.
    if (vertical == 0)
        return horizontal >= AlignLeft && horizontal <= AlignFit ? horizontal : -1;
    if (horizontal < 0 || horizontal > 2 || vertical < 1 || vertical > 3)
        return -1;
    return AlignTopLeft + (3 - vertical) * 3 + horizontal;
}

namespace {

// The dimension variables a dimension may set for itself, by their codes.
struct OverrideField {
    int code;
    // In each entry of the table below, only one of the two member pointers is set. That pointer
    // decides whether the value travels as a 1040 real or a 1070 integer.
    std::optional<double> DimOverrides::*real = nullptr;
    std::optional<int> DimOverrides::*whole = nullptr;
};

// The order of this table is the order in which pairs are written. The codes are the ones the
// DIMSTYLE record walk uses for the same values.
constexpr std::array kOverrideFields{
    OverrideField{41, &DimOverrides::arrow},
    OverrideField{147, &DimOverrides::gap},
    OverrideField{140, &DimOverrides::textHeight},
    OverrideField{40, &DimOverrides::scale},
    OverrideField{73, nullptr, &DimOverrides::textInsideHorizontal},
    OverrideField{174, nullptr, &DimOverrides::textInside},
    OverrideField{271, nullptr, &DimOverrides::decimals},
};
// The text style is kept out of the table because it travels as a 1005 handle item rather than a
// number.
constexpr int kTextStyleCode = 340;

// Searches the table linearly and returns nullptr for a code the table lacks.
const OverrideField* overrideField(int code)
{
    for (const OverrideField& field : kOverrideFields)
        if (field.code == code)
            return &field;
    return nullptr;
}

std::string hexText(Handle h)
{
    char buffer[16];
    // Writes uppercase hex with no leading zeros, so 31 becomes "1F".
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(h));
    return buffer;
}

Handle handleOfText(const std::string& text)
{
    Handle h = 0;
    // Parses base 16 with no "0x" prefix, and the whole text must be consumed: "1F" gives 31,
    // while "" or "1G" raises.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), h, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        raiseCad(CadErr::InvalidArgument);
    return h;
}

// Being [[noreturn]], this lets the parse branches below end without producing a value.
[[noreturn]] void invalid()
{
    raiseCad(CadErr::InvalidArgument);
}

} // namespace

std::vector<XDataItem> dimensionStyleItems(const DimOverrides& o,
                                           const std::function<Handle(const std::string&)>& styleHandle)
{
    std::vector<XDataItem> items;
    // No items at all tells the writer to add no "ACAD" group for this dimension.
    if (o.empty())
        return items;
    items.push_back({1000, std::string("DSTYLE")});
    items.push_back({1002, std::string("{")});
    if (o.textStyle) {
        // A style name that the lookup maps to handle 0 is left out entirely.
        if (const Handle h = styleHandle(*o.textStyle)) {
            items.push_back({1070, kTextStyleCode});
            items.push_back({1005, hexText(h)});
        }
    }
    for (const OverrideField& field : kOverrideFields) {
        if (field.real && o.*field.real) {
            // Each override becomes a 1070 item carrying its code, followed by its value: a gap of
            // 1.5 gives (1070, 147) then (1040, 1.5).
            items.push_back({1070, field.code});
            items.push_back({1040, *(o.*field.real)});
        } else if (field.whole && o.*field.whole) {
            items.push_back({1070, field.code});
            items.push_back({1070, *(o.*field.whole)});
        }
    }
    items.push_back({1002, std::string("}")});
    return items;
}

DimOverrides takeDimensionStyleItems(std::vector<XDataItem>& items,
                                     const std::function<std::string(Handle)>& styleName)
{
    DimOverrides o;
    const auto isText = [&](std::size_t i, int code, const char* text) {
        return i < items.size() && items[i].code == code &&
               std::get_if<std::string>(&items[i].value) &&
               std::get<std::string>(items[i].value) == text;
    };
    // Anything else at the front means the dimension has no values of its own, and the items are
    // left untouched.
    if (!isText(0, 1000, "DSTYLE") || !isText(1, 1002, "{"))
        return o;
    std::size_t i = 2;
    for (; !isText(i, 1002, "}"); i += 2) {
        // Raises if the items run out before the closing brace, or if a pair is not led by a 1070
        // item.
        if (i + 1 >= items.size() || items[i].code != 1070)
            invalid();
        const int code = std::get<int>(items[i].value);
        const XDataItem& value = items[i + 1];
        if (code == kTextStyleCode && value.code == 1005) {
            o.textStyle = styleName(handleOfText(std::get<std::string>(value.value)));
        } else if (const OverrideField* field = overrideField(code); field && field->real &&
                                                                      value.code == 1040) {
            o.*field->real = std::get<double>(value.value);
        } else if (field && field->whole && value.code == 1070) {
            o.*field->whole = std::get<int>(value.value);
        } else {
            invalid();
        }
    }
    // Erases everything through the closing brace. For DSTYLE, {, one pair, } the loop ends with i
    // = 4, so five items are erased.
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i + 1));
    return o;
}

} // namespace pellidor::dxf
