// Numbers as text, the way the whole program shows and reads them: the default
// conversion (15 significant digits, trailing zeros dropped), fixed decimals,
// and the tolerant reader for numbers the user types. The separators are the
// ones set here; the C library's locale never changes a number.
#pragma once

#include <string>
#include <string_view>

namespace pellidor {

// The decimal separator of the user's locale; set once at start-up
// (tests pin ',' as on a Russian system).
char decimalSeparator();
void setDecimalSeparator(char separator);

// The default number-to-text conversion: up to 15 significant digits,
// trailing zeros dropped, exponent form for very large or small values
// ("1E-05", "1,5E+20"), the locale's decimal separator, no digit grouping.
std::string formatNumber(double value);

// The digit-group separator of the user's locale (a no-break space on a
// Russian system, "," on an English one); set once at start-up.
const std::string& groupSeparator();
void setGroupSeparator(std::string separator);

// Whether the whole part of a fixed-decimals number is grouped by thousands.
enum class Grouping { None, Thousands };

// Rounded to a fixed number of decimals, all of them shown ("0,90000"); with
// grouping the regional number format ("12 345,67890"). Every finite number
// is written with all its whole digits; inf and NaN are written as 0.
std::string formatFixed(double value, int decimals, Grouping grouping = Grouping::None);

// Rounds to the given number of decimals, halves to even: the rounding of the
// program's number texts, whole counts and design files.
double roundHalfEven(double value, int decimals = 0);

// Tolerant conversion of typed text to a number: accepts a decimal comma or a
// decimal point whatever the locale ("2,5" and "2.5" are both 2.5), drops
// what follows a second separator ("1.2.3" is 1.2), never reads digit
// grouping, and gives 0 for anything it cannot read (words, blanks, "inf",
// "nan", hexadecimal).
double StrToDouble(std::string_view text);

// Strict conversion; false when text is not a plain decimal number.
bool parseNumber(std::string_view text, double& value);

// Whether a byte of UTF-8 text continues a character rather than starting one.
inline bool isUtf8ContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace pellidor
