// The separators of number texts come from the desktop's regional settings.
#include "numtext.h"
#include "regional.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace pellidor;

TEST(RegionalNumberFormat, TakesTheSeparatorsOfTheDesktop)
{
    const struct {
        QLocale locale;
        char decimal;
        // A string, since the Russian group separator is a no-break space that takes more than one
        // byte.
        const char* group;
        const char* grouped;
    } cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), ',', "\u00A0", "12\u00A0345,67890"},
        {QLocale(QLocale::English, QLocale::UnitedStates), '.', ",", "12,345.67890"},
        {QLocale(QLocale::German, QLocale::Germany), ',', ".", "12.345,67890"},
        {QLocale::c(), '.', ",", "12,345.67890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        useRegionalNumberFormat(c.locale);
        EXPECT_EQ(decimalSeparator(), c.decimal);
        EXPECT_EQ(groupSeparator(), c.group);
        // 12345.6789 at five decimals is 12345.67890, with the locale's group separator after the
        // thousands.
        EXPECT_EQ(formatFixed(12345.6789, 5, Grouping::Thousands), c.grouped);
    }
    // Ends on the Russian format, whichever case ran last.
    useRegionalNumberFormat(QLocale(QLocale::Russian, QLocale::Russia));
}
