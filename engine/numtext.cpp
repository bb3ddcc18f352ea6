// Number text: default and fixed conversions and the tolerant reader. None of
// them looks at the C library's locale: the separators are the program's own.
#include "numtext.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace pellidor {

namespace {

char g_decimalSeparator = ',';
std::string g_groupSeparator = "\u00A0";

// Puts the group separator between every three digits of the whole part.
std::string grouped(const std::string& text)
{
    const std::size_t digitsStart = (!text.empty() && text.front() == '-') ? 1 : 0;
    std::size_t digitsEnd = text.find_first_not_of("0123456789", digitsStart);
    if (digitsEnd == std::string::npos)
        digitsEnd = text.size();
    std::string out = text.substr(0, digitsStart);
    for (std::size_t i = digitsStart; i < digitsEnd; ++i) {
        out += text[i];
        const std::size_t left = digitsEnd - i - 1;
        if (left > 0 && left % 3 == 0)
            out += g_groupSeparator;
    }
    out += text.substr(digitsEnd);
    return out;
}

std::string withSeparator(std::string text)
{
    for (char& c : text)
        if (c == '.')
            c = g_decimalSeparator;
    return text;
}

// Splits at the first sep; text after a second sep is dropped.
std::string joinFirstTwo(std::string_view text, char sep, char joiner)
{
    const auto first = text.find(sep);
    if (first == std::string_view::npos)
        return std::string(text);
    const auto rest = text.substr(first + 1);
    const auto second = rest.find(sep);
    std::string joined(text.substr(0, first));
    joined += joiner;
    joined += rest.substr(0, second);
    return joined;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits of a value in the C format (point as the decimal separator).
std::string plainText(double value, std::chars_format format, int precision)
{
    // Enough for the 309 whole digits of the largest double, sign and point.
    std::string text(320 + static_cast<std::size_t>(precision), '\0');
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    text.resize(error == std::errc{} ? static_cast<std::size_t>(end - text.data()) : 0);
    return text;
}

} // namespace

char decimalSeparator()
{
    return g_decimalSeparator;
}

void setDecimalSeparator(char separator)
{
    g_decimalSeparator = separator;
}

const std::string& groupSeparator()
{
    return g_groupSeparator;
}

void setGroupSeparator(std::string separator)
{
    g_groupSeparator = std::move(separator);
}

std::string formatNumber(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    std::string text = plainText(value, std::chars_format::general, 15);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return withSeparator(text);
}

std::string formatFixed(double value, int decimals, Grouping grouping)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (decimals < 0)
        decimals = 0;
    std::string text = plainText(roundHalfEven(value, decimals), std::chars_format::fixed, decimals);
    // A value that rounds to zero shows no sign.
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    text = withSeparator(text);
    return grouping == Grouping::Thousands ? grouped(text) : text;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // From 2^52 on a double holds no fraction at this scale: nothing to round.
    if (!std::isfinite(scaled) || std::abs(scaled) >= 0x1p52)
        return value;
    // Snap away binary noise so that 2.675 counts as the half it was typed as.
    const double snapped = std::round(scaled * 1e6) / 1e6;
    const double rounded = std::nearbyint(snapped); // default mode: halves to even
    return rounded / scale;
}

bool parseNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t expStart = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        if (j == expStart)
            return false;
        i = j;
    }
    if (i != text.size())
        return false;
    // from_chars takes no leading plus sign.
    if (text.front() == '+')
        text.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is 0; too large is no number.
        if (text.find("e-") == std::string_view::npos && text.find("E-") == std::string_view::npos)
            return false;
        parsed = text.front() == '-' ? -0.0 : 0.0;
    } else if (error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    if (!std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToDouble(std::string_view text)
{
    // A lone comma is read as the decimal separator; a lone point likewise.
    std::string normalised(text);
    double value = 0.0;
    if (normalised.find(',') == std::string::npos && parseNumber(normalised, value))
        return value;
    if (parseNumber(joinFirstTwo(normalised, ',', '.'), value))
        return value;
    if (parseNumber(joinFirstTwo(normalised, '.', '.'), value))
        return value;
    return 0.0;
}

} // namespace pellidor
