// The shared helpers: larger of two, largest of a list, character filter.
#include "engine.h"
#include "recording_sink.h"

#include <gtest/gtest.h>

using namespace pellidor;
using test::RecordingSink;

TEST(MaxOfTwo, GivesTheLarger)
{
    EXPECT_EQ(MaxOfTwo(3, 3), 3);
    EXPECT_EQ(MaxOfTwo(-1, -2), -1);
    EXPECT_EQ(MaxOfTwo(-2, -1), -1);
}

TEST(MaxInArray, GivesTheLargestOrZeroBelowIndexOne)
{
    const struct {
        std::vector<double> list;
        int lowerBound;
        double expected;
    } cases[] = {
        {{5, 9, 9, 2}, 1, 9},
        {{7}, 0, 0},          // indexed 0..0
        {{-3, -1, -2}, 0, -1}, // indexed 0..2
        {{-4}, 1, -4},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        EXPECT_EQ(MaxInArray(c.list, sink, c.lowerBound), c.expected);
        EXPECT_TRUE(sink.shown.empty());
    }
}

TEST(MaxInArray, ReportsAnEmptyListAndGivesZero)
{
    RecordingSink sink;
    EXPECT_EQ(MaxInArray({}, sink), 0);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, "MaxInArray");
    EXPECT_EQ(sink.shown[0].text, " Err # 9 Discription : Subscript out of range");
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Critical);
}

TEST(FilterChars, KeepsLettersDigitsAndSomePunctuation)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"L 50x5", "L50x5"},
        {"Уголок_1", "Уголок1"},
        {"a<b", "ab"},
        {"", ""},
        {"!\"#$%&'()*+,-./0123456789:;", "!\"#$%&'()*+,-./0123456789:;"},
        {"<=>?@[\\]^_`{|}~", ""},
        {"АБВ абв ЯЖя", "АБВабвЯЖя"},
        {"Ёё№§\t\r\n", ""},      // outside the kept ranges of the code page
        {"x\xff\xc3y", "xy"},    // broken UTF-8 bytes
        {"ø€中", ""},            // not in the Cyrillic code page at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterChars(c.text), c.expected) << c.text;
}
