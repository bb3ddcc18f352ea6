// How the report's parts hand their texts to the sink, and the report's two
// number forms. Private to the report library.
#pragma once

#include "report.h"

#include <string>

namespace pellidor::reporttext {

inline constexpr const char* kCrLf = "\r\n";

// One report line: the text followed by CR LF, as one insertion. A text that
// begins with CR LF thus stands after an empty line.
inline void line(ReportSink& sink, const std::string& text)
{
    sink.insertText(text + kCrLf, true);
}

// The default conversion of a number: the locale's decimal separator, no
// grouping, trailing zeros dropped.
inline std::string num(double value)
{
    return formatNumber(value);
}

// Five decimals in the regional format, digit groups included.
inline std::string fixed5(double value)
{
    return formatFixed(value, 5, Grouping::Thousands);
}

// Whole numbers (types, counts, list numbers): plain decimal digits.
inline std::string whole(long long value)
{
    return std::to_string(value);
}

// The groups whose check values and effective lengths the report walks in
// this order: upper chord, lower chord, support diagonals, diagonals,
// verticals (the parameter file's order).
inline constexpr auto kCoefficientOrder = kParamFileOrder;

} // namespace pellidor::reporttext
