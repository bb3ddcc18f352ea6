// The design-input part: one insertion per row, the bracing rows by code,
// and the deflection settings only when the limit is in use.
#include "reportfixtures.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

// Collects the text of each insertion that WriteDesignInput makes, in order, so the tests can
// check rows by their position.
std::vector<std::string> insertedTexts(const ReportContext& context)
{
    std::vector<std::string> texts;
    for (const auto& insert : writtenBy(WriteDesignInput, context).inserts)
        texts.push_back(insert.text);
    return texts;
}

TEST(DesignInput, OpensWithTheTitleAndAnEmptyLineEachRowOneInsertion)
{
    const std::vector<std::string> texts = insertedTexts(defaultReportContext({}));
    // The default context gives 19 insertions. The fixed indices pin the title at 0, the input
    // heading at 1, and the material heading at 10 with its steel row at 11, so adding or dropping
    // a row before them fails here.
    ASSERT_EQ(texts.size(), 19u);
    EXPECT_EQ(texts[0], "Расчет фермы\r\n\r\n");
    EXPECT_EQ(texts[1], "Входные данные :\r\n\r\n");
    EXPECT_EQ(texts[10], "\r\nМатериал фермы : \r\n");
    EXPECT_EQ(texts[11], "Сталь С245 - лист от 2 до 20 мм\r\n");
}

// One bracing code with the rows it should produce. Codes 0 and 5 fall outside 1 to 4 and expect
// no row.
struct BracingCase {
    int code;
    const char* upperRow; // nullptr: no row
    const char* lowerRow;
};

TEST(DesignInput, BracingRowsByCode)
{
    const BracingCase cases[] = {
        {1, "Верхний пояс во всех узлах \r\n", "Нижний пояс во всех узлах \r\n"},
        {2, "Верхний пояс через один узел \r\n", "Нижний пояс через один узел \r\n"},
        {3, "Верхний пояс по средине и по краям \r\n", "Нижний пояс по средине и по краям \r\n"},
        {4, "Верхний пояс только по краям \r\n", "Нижний пояс только по краям \r\n"},
        {0, nullptr, nullptr},
        {5, nullptr, nullptr},
    };
    ReportContext context = defaultReportContext({});
    // Runs every pair of upper and lower codes, 36 runs in all. One context is reused because each
    // run sets both codes again.
    for (const BracingCase& upper : cases)
        for (const BracingCase& lower : cases) {
            context.Input.UpPoyasBracing = static_cast<std::int16_t>(upper.code);
            context.Input.DownPoyasBracing = static_cast<std::int16_t>(lower.code);
            const std::vector<std::string> texts = insertedTexts(context);
            std::vector<std::string> rows;
            // Expected rows are the upper chord first and then the lower, skipping nulls. For
            // example, upper 2 with lower 0 gives one row at index 8, and the material heading
            // moves to 9.
            for (const char* row : {upper.upperRow, lower.lowerRow})
                if (row)
                    rows.push_back(row);
            // The bracing heading stays at index 7 whatever the codes are.
            ASSERT_EQ(texts[7], "Раскрепление поясов фермы : \r\n");
            const std::vector<std::string> written(texts.begin() + 8, texts.begin() + 8 + rows.size());
            EXPECT_EQ(written, rows) << upper.code << " " << lower.code;
            // The material heading comes right after the rows, which shows that out-of-range codes
            // add no row at all.
            EXPECT_EQ(texts[8 + rows.size()], "\r\nМатериал фермы : \r\n");
        }
}

TEST(DesignInput, DeflectionSettingsOnlyWhenTheLimitIsInUse)
{
    struct Case {
        bool deflection, upperChord;
        std::vector<std::string> last;
    };
    const std::string flim = "Предельная гибкость сжатого элемента, заданая пользователем Flim = 150\r\n";
    // Only the tail of the insertions is compared. With the limit off, the Flim row is last. With
    // it on, the limit row comes last but one and the chord row last.
    const Case cases[] = {
        {false, true, {flim}},
        {true, true,
         {"Предельно допустимый прогиб = L * 1 / 250\r\n", "Расчет прогиба по верхнему поясу \r\n"}},
        {true, false,
         {"Предельно допустимый прогиб = L * 1 / 250\r\n", "Расчет прогиба по нижнему поясу \r\n"}},
    };
    for (const Case& c : cases) {
        DefaultDesign design;
        design.deflection = c.deflection;
        design.byUpperChord = c.upperChord;
        design.deflectionLimit = "1 / 250";
        const std::vector<std::string> texts = insertedTexts(defaultReportContext(design));
        // The tail length follows the case, so one comparison serves both the one-row and the
        // two-row endings.
        const std::vector<std::string> last(texts.end() - static_cast<long>(c.last.size()), texts.end());
        EXPECT_EQ(last, c.last);
    }
}

TEST(DesignInput, GeometryAndSteelInTheLocaleWithUnitsDirectlyAfterTheNumber)
{
    ReportContext context = defaultReportContext({});
    // A span of 20.5 must print as "20,5" with the unit glued on. A density of 0 must print as a
    // bare 0, and the default Yc as "0,9".
    context.Input.Span = 20.5;
    context.Input.TrussType = 7;
    context.Steel.Density = 0.0;
    // The check searches the joined text, so it passes however the rows are split between
    // insertions.
    const std::string text = writtenBy(WriteDesignInput, context).text();
    for (const char* line : {"Тип расчетной схемы № 7\r\n", "Длинна фермы - 20,5м\r\n",
                             "Плотность материала p = 0\r\n",
                             "Коэффициент условий работы Yc = 0,9\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

} // namespace
