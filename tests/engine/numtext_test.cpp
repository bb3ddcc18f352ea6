// Number text: the default conversion, fixed decimals with and without digit
// grouping and the tolerant reader, the same under any C library locale.
#include "numtext.h"
#include "russian_c_locale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace pellidor;
using pellidor::testing::RussianCLocale;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* text;
    double expected;
};
const ReadCase kReadCases[] = {
    {"2,5", 2.5},    {"2.5", 2.5},   {"1.2.3", 1.2},  {"1,2,3", 1.2},   {"", 0.0},
    {"   ", 0.0},    {"слово", 0.0}, {"abc", 0.0},    {"-3,75", -3.75}, {" 12 ", 12.0},
    {"1E3", 1000.0}, {"inf", 0.0},   {"nan", 0.0},    {"0x1A", 0.0},    {"1 000", 0.0},
    {",5", 0.5},     {"5,", 5.0},    {"0,9", 0.9},    {"1,2.3", 0.0},   {"1.5", 1.5},
    {"7,85", 7.85},  {"7.850", 7.85}, {"+0,25", 0.25}, {"1e400", 0.0},  {"1e-400", 0.0},
    {"1\u00A0000", 0.0},
};

struct ShowCase {
    double value;
    const char* expected;
};
const ShowCase kDefaultCases[] = {
    {0.9, "0,9"},      {2.0, "2"},         {-0.0, "0"},     {1.0 / 3.0, "0,333333333333333"},
    {1e-5, "1E-05"},   {0.0001, "0,0001"}, {1e15, "1E+15"}, {123456789012345.0, "123456789012345"},
    {-12.5, "-12,5"},  {0.1 + 0.2, "0,3"}, {kInf, "0"},     {1.5e20, "1,5E+20"},
    {7.85, "7,85"},    {-1e-300, "-1E-300"},
};

struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};
const FixedCase kFixedCases[] = {
    {0.9, 5, "0,90000"}, {2.5, 0, "2"},   {3.5, 0, "4"},  {1.005, 2, "1,00"},
    {-0.001, 2, "0,00"}, {12.3456, 4, "12,3456"}, {-7.125, 2, "-7,12"},
    {12345.6789, 4, "12345,6789"}, {kInf, 5, "0,00000"}, {-kInf, 4, "0,0000"},
};

// Grouped by thousands with a no-break space, as on a Russian desktop.
const FixedCase kGroupedCases[] = {
    {12345.6789, 4, "12\u00A0345,6789"}, {0.5, 5, "0,50000"},      {999.99999, 5, "999,99999"},
    {1000, 5, "1\u00A0000,00000"},       {-1234567.125, 2, "-1\u00A0234\u00A0567,12"},
    {100000, 4, "100\u00A0000,0000"},    {-0.00001, 4, "0,0000"},
};

void expectReads()
{
    for (const auto& c : kReadCases)
        EXPECT_DOUBLE_EQ(StrToDouble(c.text), c.expected) << '"' << c.text << '"';
}

void expectShows()
{
    for (const auto& c : kDefaultCases)
        EXPECT_EQ(formatNumber(c.value), c.expected) << c.value;
    for (const auto& c : kFixedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << c.value;
    for (const auto& c : kGroupedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, Grouping::Thousands), c.expected) << c.value;
}

} // namespace

TEST(StrToDouble, ReadsCommaOrPointAndGivesZeroForTheRest)
{
    expectReads();
}

TEST(StrToDouble, DoesNotDependOnTheDisplaySeparator)
{
    setDecimalSeparator('.');
    EXPECT_DOUBLE_EQ(StrToDouble("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(StrToDouble("2.5"), 2.5);
    setDecimalSeparator(',');
}

TEST(ParseNumber, TakesOnlyPlainDecimalNumbers)
{
    double value = -1.0;
    EXPECT_TRUE(parseNumber(" +1.25e2 ", value));
    EXPECT_EQ(value, 125.0);
    EXPECT_TRUE(parseNumber("-0.5", value));
    EXPECT_EQ(value, -0.5);
    for (const char* text : {"1,5", "1.5x", "e5", "1e", "--1", "+-1", "1e400", "inf", ""})
        EXPECT_FALSE(parseNumber(text, value)) << text;
    EXPECT_EQ(value, -0.5);
}

TEST(FormatNumber, ShowsUpToFifteenSignificantDigitsWithTheLocaleSeparator)
{
    for (const auto& c : kDefaultCases)
        EXPECT_EQ(formatNumber(c.value), c.expected) << c.value;
}

TEST(FormatFixed, RoundsHalvesToEvenAndShowsEveryDecimal)
{
    for (const auto& c : kFixedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << c.value;
}

TEST(FormatFixed, GroupsTheWholeDigitsWithTheLocaleSeparator)
{
    for (const auto& c : kGroupedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, Grouping::Thousands), c.expected) << c.value;

    setGroupSeparator(",");
    setDecimalSeparator('.');
    EXPECT_EQ(formatFixed(1234.5, 2, Grouping::Thousands), "1,234.50");
    EXPECT_EQ(formatFixed(-12345.6789, 4, Grouping::Thousands), "-12,345.6789");
    setDecimalSeparator(',');
    setGroupSeparator("\u00A0");
}

TEST(FormatFixed, WritesEveryDigitOfHugeNumbers)
{
    // The double nearest 1e300, digit for digit.
    const std::string text = formatFixed(1e300, 5);
    ASSERT_EQ(text.size(), 301u + 6u);
    EXPECT_EQ(text.substr(0, 20), "10000000000000000525");
    EXPECT_EQ(text.substr(301), ",00000");
    EXPECT_EQ(text.find("inf"), std::string::npos);

    EXPECT_EQ(formatFixed(-1e300, 5).substr(0, 4), "-100");
    EXPECT_EQ(formatFixed(DBL_MAX, 5).size(), 309u + 6u);
    EXPECT_EQ(formatFixed(1e200, 5, Grouping::Thousands).substr(0, 9), "99\u00A0999\u00A0");
    EXPECT_EQ(formatFixed(4503599627370497.0, 4), "4503599627370497,0000");
}

TEST(RoundHalfEven, KeepsNumbersTooLargeToHaveDecimals)
{
    EXPECT_EQ(roundHalfEven(1e300, 5), 1e300);
    EXPECT_EQ(roundHalfEven(-1e300, 4), -1e300);
    EXPECT_EQ(roundHalfEven(DBL_MAX, 0), DBL_MAX);
    EXPECT_EQ(roundHalfEven(2.675, 2), 2.68);
}

// On a Russian desktop the C library reads "1,5" and stops at the point of
// "1.5": the program's numbers must not change with it.
TEST(NumbersUnderRussianCLocale, ReadAndShowAsEverywhere)
{
    RussianCLocale russian;
    REQUIRE_RUSSIAN_C_LOCALE(russian);
    expectReads();
    expectShows();
    double value = 0.0;
    EXPECT_TRUE(parseNumber("1.5", value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(parseNumber("1,5", value));
    EXPECT_EQ(formatFixed(1e300, 5).size(), 301u + 6u);
}
