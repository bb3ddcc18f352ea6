// DXF string values and numbers, both ways.
#include "dxftext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace pellidor {

namespace {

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
    // Characters U+0410 to U+044F map straight onto bytes 0xC0 to 0xFF. For example, U+0410 gives
    // 0xC0. Every other character is searched for in the table.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    for (std::size_t i = 0; i < kCp1251High.size(); ++i)
        if (kCp1251High[i] != 0 && kCp1251High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The next character of a UTF-8 text; a broken sequence, an overlong form, a
// surrogate or a value beyond U+10FFFF gives U+FFFD.
char32_t nextCharacter(std::string_view text, std::size_t& i)
{
    // The smallest character of each length; a shorter one is overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // A byte below 0x80 is one character by itself.
    const unsigned char first = byte(i++);
    if (first < 0x80)
        return first;
    // The count of continuation bytes comes from the lead byte. A byte from 0x80 to 0xBF, or 0xF8
    // and above, starts nothing and costs one byte.
    const int extra = first >= 0xF8   ? 0
                      : first >= 0xF0 ? 3
                      : first >= 0xE0 ? 2
                      : first >= 0xC0 ? 1
                                      : 0; // a byte that starts no character
    if (extra == 0)
        return kReplacement;
    // Keeps the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for three, 0x07 for
    // four. For C3 A9, this gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = first & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is left unread, so the next call reads it again as
        // the start of a character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    // C0 80 decodes to 0, below the smallest two-byte value 0x80, so it is refused as overlong.
    if (c < kSmallest[extra] || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c))
        return kReplacement;
    return c;
}

// c must be at most U+10FFFF. Every caller passes a value from nextCharacter, an escape, or a
// joined surrogate pair, and these never go above that.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::string_view kEscapeStart = "\\U+";
constexpr std::size_t kEscapeLength = 7; // "\U+" and four hexadecimal digits

// The UTF-16 code unit of a "\U+XXXX" escape at i, or none.
std::optional<char32_t> unicodeEscape(std::string_view dxf, std::size_t i)
{
    // substr clamps at the end, so a short tail simply fails the prefix test. The length check
    // then makes sure four digits can follow.
    if (dxf.substr(i, kEscapeStart.size()) != kEscapeStart || i + kEscapeLength > dxf.size())
        return std::nullopt;
    unsigned value = 0;
    const char* first = dxf.data() + i + kEscapeStart.size();
    // Exactly four hexadecimal digits of either case are read. A sign or fewer digits gives no
    // escape.
    const auto [end, ec] = std::from_chars(first, first + 4, value, 16);
    if (ec != std::errc() || end != first + 4)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

void appendEscape(std::string& out, char32_t unit)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(unit));
    out += buffer;
}

// A character the code page lacks as the escapes of its UTF-16 code units:
// one, or a surrogate pair above U+FFFF.
void appendEscaped(std::string& out, char32_t c)
{
    if (c <= 0xFFFF) {
        appendEscape(out, c);
        return;
    }
    // For U+1F600 the offset is 0xF600. This gives the escapes \U+D83D and \U+DE00.
    const char32_t offset = c - 0x10000;
    appendEscape(out, 0xD800 + (offset >> 10));
    appendEscape(out, 0xDC00 + (offset & 0x3FF));
}

// The character of the escape at i whose code unit is `unit`, and the bytes
// it takes: a surrogate pair joined, a surrogate without its partner U+FFFD.
std::pair<char32_t, std::size_t> escapedCharacter(std::string_view dxf, std::size_t i,
                                                  char32_t unit)
{
    if (isHighSurrogate(unit)) {
        const auto low = unicodeEscape(dxf, i + kEscapeLength);
        // A high surrogate joins with its partner only if a low-surrogate escape follows right
        // after it. Then both escapes, 14 bytes, are consumed.
        if (low && isLowSurrogate(*low))
            return {0x10000 + ((unit - 0xD800) << 10) + (*low - 0xDC00), 2 * kEscapeLength};
    }
    // A surrogate left alone becomes U+FFFD and takes only its own 7 bytes. A following escape is
    // read on its own.
    if (isHighSurrogate(unit) || isLowSurrogate(unit))
        return {kReplacement, kEscapeLength};
    return {unit, kEscapeLength};
}

// The letters after a caret that stand for control characters ("^J").
bool isCaretLetter(char c)
{
    return c >= 0x40 && c <= 0x5F;
}

std::string_view trimmed(std::string_view value)
{
    // Trailing CR is also dropped, so values from CRLF lines parse.
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.remove_suffix(1);
    return value;
}

} // namespace

std::string dxfString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCharacter(utf8, i);
        // A control character becomes a caret and a letter. For example, 0x0A becomes "^J", which
        // textOfDxfString turns back by subtracting 0x40.
        if (c < 0x20) {
            out += '^';
            out += static_cast<char>(c + 0x40);
        } else if (c == '^') {
            // A literal caret is written as "^ ". This keeps it from being read back as a control
            // character.
            out += "^ ";
        } else if (c == '\\' && utf8.substr(i, 2) == "U+") {
            // A typed backslash before "U+" is written as \U+005C. The "U+" that follows stays
            // literal, so reading it back gives the backslash and not an escape.
            appendEscape(out, c); // a typed "\U+" is no escape
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char b = cp1251Byte(c)) {
            out += static_cast<char>(b);
        } else {
            // Characters the code page lacks are written as \U+ escapes, with surrogate pairs
            // above U+FFFF.
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string dxfNumber(double value)
{
    // Non-finite values, and -0.0, which compares equal to 0.0, are written as "0.0".
    if (!std::isfinite(value) || value == 0.0)
        return "0.0";
    char buffer[64];
    // to_chars writes the shortest text that reads back to the same double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // A whole number such as 5 becomes "5.0". Exponent forms like "1e+20" are left as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string textOfDxfString(std::string_view dxf)
{
    std::string out;
    out.reserve(dxf.size() + dxf.size() / 2);
    for (std::size_t i = 0; i < dxf.size();) {
        const auto byte = static_cast<unsigned char>(dxf[i]);
        // Only a space or a letter from 0x40 to 0x5F after a caret is decoded. Any other caret is
        // copied as it stands.
        if (byte == '^' && i + 1 < dxf.size() && (dxf[i + 1] == ' ' || isCaretLetter(dxf[i + 1]))) {
            const char next = dxf[i + 1];
            out += next == ' ' ? '^' : static_cast<char>(next - 0x40);
            i += 2;
        } else if (const auto unit = unicodeEscape(dxf, i)) {
            const auto [c, length] = escapedCharacter(dxf, i, *unit);
            appendUtf8(out, c);
            i += length;
        } else if (byte >= 0xC0) {
            // This is the inverse of the direct range in cp1251Byte: 0xC0 gives U+0410.
            appendUtf8(out, 0x0410 + (byte - 0xC0));
            ++i;
        } else if (byte >= 0x80) {
            const char16_t c = kCp1251High[byte - 0x80];
            // A byte the code page leaves undefined (0 in the table) becomes U+FFFD.
            appendUtf8(out, c ? c : kReplacement);
            ++i;
        } else {
            out += static_cast<char>(byte);
            ++i;
        }
    }
    return out;
}

std::optional<double> numberOfDxfValue(std::string_view value)
{
    value = trimmed(value);
    // from_chars rejects a leading '+', so it is removed here first.
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    double number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole trimmed value must parse. Text that parses to infinity or NaN, and out-of-range
    // values, give no number.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<long long> wholeOfDxfValue(std::string_view value)
{
    value = trimmed(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    long long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Only whole numbers are accepted. "5.0" stops at the dot, and overflow also gives nothing.
    if (value.empty() || ec != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

} // namespace pellidor
