// Number text: the default conversion, fixed decimals and the tolerant reader.
#include "numtext.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellidor;

TEST(StrToDouble, ReadsCommaOrPointAndGivesZeroForTheRest)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2,5", 2.5},   {"2.5", 2.5},  {"1.2.3", 1.2}, {"1,2,3", 1.2},  {"", 0.0},
        {"   ", 0.0},   {"слово", 0.0}, {"abc", 0.0},  {"-3,75", -3.75}, {" 12 ", 12.0},
        {"1E3", 1000.0}, {"inf", 0.0},  {"nan", 0.0},  {"0x1A", 0.0},   {"1 000", 0.0},
        {",5", 0.5},    {"5,", 5.0},    {"0,9", 0.9},  {"1,2.3", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToDouble(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StrToDouble, DoesNotDependOnTheDisplaySeparator)
{
    setDecimalSeparator('.');
    EXPECT_DOUBLE_EQ(StrToDouble("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(StrToDouble("2.5"), 2.5);
    setDecimalSeparator(',');
}

TEST(FormatNumber, ShowsUpToFifteenSignificantDigitsWithTheLocaleSeparator)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.9, "0,9"},       {2.0, "2"},          {-0.0, "0"},          {1.0 / 3.0, "0,333333333333333"},
        {1e-5, "1E-05"},    {0.0001, "0,0001"},  {1e15, "1E+15"},      {123456789012345.0, "123456789012345"},
        {-12.5, "-12,5"},   {0.1 + 0.2, "0,3"},  {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value), c.expected) << c.value;
}

TEST(FormatFixed, RoundsHalvesToEvenAndShowsEveryDecimal)
{
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.9, 5, "0,90000"}, {2.5, 0, "2"},   {3.5, 0, "4"},    {1.005, 2, "1,00"},
        {-0.001, 2, "0,00"}, {12.3456, 4, "12,3456"}, {-7.125, 2, "-7,12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << c.value;
}
