// Number text: default and fixed conversions and the tolerant reader.
#include "numtext.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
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
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return withSeparator(buffer);
}

std::string formatFixed(double value, int decimals, Grouping grouping)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, roundHalfEven(value, decimals));
    std::string text = buffer;
    // A value that rounds to zero shows no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (grouping == Grouping::Thousands)
        text = grouped(text);
    return withSeparator(text);
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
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
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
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
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j == expStart)
            return false;
        i = j;
    }
    if (i != text.size())
        return false;
    const std::string plain(text);
    const double parsed = std::strtod(plain.c_str(), nullptr);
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
