// Small helpers shared across the program: the larger of two numbers, the
// largest element of a list, and the character filter for catalogue texts.
#include "engine.h"

#include <cstdint>

namespace pellidor {

double MaxOfTwo(double a, double b)
{
    return a > b ? a : b;
}

double MaxInArray(const std::vector<double>& list, MessageSink& sink, int lowerBound)
{
    return trap(sink, "MaxInArray", [&] {
        if (list.empty())
            raise(ErrNo::SubscriptOutOfRange);
        const long long upperBound = lowerBound + static_cast<long long>(list.size()) - 1;
        if (upperBound < 1)
            return 0.0;
        double largest = list.front();
        for (double value : list)
            if (value > largest)
                largest = value;
        return largest;
    });
}

namespace {

// The next code point of a UTF-8 text, or -1 for a byte that starts no
// well-formed sequence (it is skipped on its own).
std::int32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return -1;
    }
    std::int32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return -1;
        }
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    pos += length;
    return code;
}

// The characters kept: in the single-byte Cyrillic code page the codes
// 33..59, 65..90, 97..122 and 192..255; the last range is А..я.
bool isKept(std::int32_t code)
{
    return (code >= 33 && code <= 59) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) ||
           (code >= 0x410 && code <= 0x44F);
}

} // namespace

std::string FilterChars(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (isKept(nextCodePoint(text, pos)))
            kept.append(text.substr(start, pos - start));
    }
    return kept;
}

} // namespace pellidor
