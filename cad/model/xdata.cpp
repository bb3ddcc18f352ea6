// The group codes of extended data and XRecords, and the checks of the pair.
#include "xdata.h"

#include "dxftext.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace pellidor {

namespace {

struct CodeRange {
    int first, last;
    GroupKind kind;
};

// The "normal object" codes an application may use in an XRecord.
constexpr std::array kXRecordCodes{
    CodeRange{1, 4, GroupKind::Text},       CodeRange{6, 9, GroupKind::Text},
    CodeRange{10, 17, GroupKind::Point},    CodeRange{38, 59, GroupKind::Real},
    CodeRange{60, 79, GroupKind::Int16},    CodeRange{90, 99, GroupKind::Int32},
    CodeRange{140, 149, GroupKind::Real},   CodeRange{170, 179, GroupKind::Int16},
    CodeRange{270, 279, GroupKind::Int16},  CodeRange{280, 289, GroupKind::Int8},
    CodeRange{300, 309, GroupKind::Text},   CodeRange{310, 319, GroupKind::Binary},
    CodeRange{320, 369, GroupKind::Handle},
};

constexpr std::array kXDataCodes{
    CodeRange{1000, 1000, GroupKind::Text},    CodeRange{1001, 1001, GroupKind::AppName},
    CodeRange{1002, 1002, GroupKind::Control}, CodeRange{1003, 1003, GroupKind::Text},
    CodeRange{1004, 1004, GroupKind::Binary},  CodeRange{1005, 1005, GroupKind::Handle},
    CodeRange{1010, 1013, GroupKind::Point},   CodeRange{1040, 1042, GroupKind::Real},
    CodeRange{1070, 1070, GroupKind::Int16},   CodeRange{1071, 1071, GroupKind::Int32},
};

template <std::size_t N>
GroupKind kindIn(const std::array<CodeRange, N>& table, int code)
{
    for (const CodeRange& r : table)
        if (code >= r.first && code <= r.last)
            return r.kind;
    return GroupKind::None;
}

constexpr std::size_t kMaxBinaryChunk = 127;
constexpr std::size_t kMaxXDataText = 255;
constexpr std::size_t kMaxAppName = 31;
constexpr std::size_t kMaxHandleDigits = 16;

[[noreturn]] void invalid()
{
    raiseCad(CadErr::InvalidArgument);
}

const std::string& textValue(const XDataValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        invalid();
    return *text;
}

double realValue(const XDataValue& value)
{
    if (const auto* real = std::get_if<double>(&value))
        return finiteArgument(*real);
    if (const auto* whole = std::get_if<int>(&value))
        return *whole;
    invalid();
}

int wholeValue(const XDataValue& value, long long min, long long max)
{
    double number = 0;
    if (const auto* whole = std::get_if<int>(&value))
        number = *whole;
    else if (const auto* real = std::get_if<double>(&value))
        number = *real;
    else
        invalid();
    if (!std::isfinite(number) || std::trunc(number) != number || number < min || number > max)
        invalid();
    return static_cast<int>(number);
}

bool isHandleText(const std::string& text)
{
    if (text.empty() || text.size() > kMaxHandleDigits)
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The value as the application keeps it for a group of that kind.
XDataValue keptValue(GroupKind kind, const XDataValue& value)
{
    switch (kind) {
    case GroupKind::Text:
        return textValue(value);
    case GroupKind::AppName: {
        const std::string& name = textValue(value);
        if (!isValidSymbolName(name) || dxfString(name).size() > kMaxAppName)
            invalid();
        return name;
    }
    case GroupKind::Control: {
        const std::string& brace = textValue(value);
        if (brace != "{" && brace != "}")
            invalid();
        return brace;
    }
    case GroupKind::Handle: {
        const std::string& handle = textValue(value);
        if (!isHandleText(handle))
            invalid();
        return handle;
    }
    case GroupKind::Binary: {
        const auto* bytes = std::get_if<Bytes>(&value);
        if (!bytes || bytes->size() > kMaxBinaryChunk)
            invalid();
        return *bytes;
    }
    case GroupKind::Point: {
        const auto* p = std::get_if<Point3>(&value);
        if (!p)
            invalid();
        return Point3{finiteArgument(p->x), finiteArgument(p->y), finiteArgument(p->z)};
    }
    case GroupKind::Real:
        return realValue(value);
    case GroupKind::Int8:
        return wholeValue(value, -128, 127);
    case GroupKind::Int16:
        return wholeValue(value, std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max());
    case GroupKind::Int32:
        return wholeValue(value, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
    case GroupKind::None:
        break;
    }
    invalid();
}

void checkSameLength(const XDataCodes& codes, const XDataValues& values)
{
    if (codes.size() != values.size())
        invalid();
}

void checkBracesPair(const XDataGroup& group)
{
    int depth = 0;
    for (const XDataItem& item : group.items) {
        if (item.code != 1002)
            continue;
        depth += std::get<std::string>(item.value) == "{" ? 1 : -1;
        if (depth < 0)
            invalid();
    }
    if (depth != 0)
        invalid();
}

std::size_t valueBytes(const XDataValue& value)
{
    struct Size {
        std::size_t operator()(const std::string& s) const { return dxfString(s).size() + 1; }
        std::size_t operator()(double) const { return 8; }
        std::size_t operator()(int) const { return 4; }
        std::size_t operator()(const Point3&) const { return 24; }
        std::size_t operator()(const Bytes& b) const { return b.size() + 1; }
    };
    return std::visit(Size{}, value);
}

} // namespace

GroupKind xdataKind(int code)
{
    return kindIn(kXDataCodes, code);
}

GroupKind xrecordKind(int code)
{
    return kindIn(kXRecordCodes, code);
}

std::vector<XDataItem> xrecordItems(const XDataCodes& codes, const XDataValues& values)
{
    checkSameLength(codes, values);
    std::vector<XDataItem> items;
    items.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i)
        items.push_back({codes[i], keptValue(xrecordKind(codes[i]), values[i])});
    return items;
}

std::vector<XDataGroup> xdataGroups(const XDataCodes& codes, const XDataValues& values)
{
    checkSameLength(codes, values);
    if (codes.empty() || codes.front() != 1001)
        invalid();
    std::vector<XDataGroup> groups;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const GroupKind kind = xdataKind(codes[i]);
        XDataValue value = keptValue(kind, values[i]);
        if (kind == GroupKind::Text && dxfString(std::get<std::string>(value)).size() > kMaxXDataText)
            invalid();
        if (kind != GroupKind::AppName) {
            groups.back().items.push_back({codes[i], std::move(value)});
            continue;
        }
        const std::string& name = std::get<std::string>(value);
        for (const XDataGroup& earlier : groups)
            if (sameName(earlier.application, name))
                invalid(); // one group per application
        groups.push_back({name, {}});
    }
    for (const XDataGroup& group : groups)
        checkBracesPair(group);
    return groups;
}

void appendItems(const std::vector<XDataItem>& items, XDataCodes& codes, XDataValues& values)
{
    for (const XDataItem& item : items) {
        codes.push_back(item.code);
        values.push_back(item.value);
    }
}

std::size_t xdataBytes(const std::vector<XDataGroup>& groups)
{
    std::size_t bytes = 0;
    for (const XDataGroup& group : groups) {
        bytes += 2 + group.application.size() + 1;
        for (const XDataItem& item : group.items)
            bytes += 2 + valueBytes(item.value);
    }
    return bytes;
}

} // namespace pellidor
