// The loads and member-forces part: each list one insertion, loads from 0
// and forces from 1, the dynamic-load line, and no verticals for type 3.
#include "raised_error.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

// Returns true at the first insertion whose text matches exactly.
bool hasInsert(const RecordingReportSink& sink, const std::string& text)
{
    for (const auto& insert : sink.inserts)
        if (insert.text == text)
            return true;
    return false;
}

TEST(LoadsAndForces, EachListIsOneInsertionEvenWhenEmpty)
{
    ReportContext context = defaultReportContext({});
    // Two upper-node loads, and an emptied list of lower-panel loads.
    context.Input.Pup = {0.5, 0.0};
    context.Input.Qdwn.clear();
    const RecordingReportSink sink = writtenBy(WriteLoadsAndForces, context);
    ASSERT_EQ(sink.inserts[1].text, "Загружения на узлы верхнего пояса с лева на право : \r\n");
    // The whole list is a single insertion, numbered from 0, with 0.5 printed as "0,5".
    EXPECT_EQ(sink.inserts[2].text, " узел № 0 , приложенное усилие : 0,5 тонн \r\n"
                                    " узел № 1 , приложенное усилие : 0 тонн \r\n");
    EXPECT_EQ(sink.inserts[7].text, "Загружения на панели нижнего пояса с лева на право : \r\n");
    // The empty list still makes an insertion with empty text, so the dynamic-load line stays at
    // index 9.
    EXPECT_EQ(sink.inserts[8].text, "");
    EXPECT_EQ(sink.inserts[9].text, "Учет динамических нагрузок отключен \r\n");
}

TEST(LoadsAndForces, ForceListsNumberedFromOneWithTheNoteOnSupportDiagonals)
{
    ReportContext context = defaultReportContext({});
    context.Result.DiagonalForces = {1.5, -2.25};
    const RecordingReportSink sink = writtenBy(WriteLoadsAndForces, context);
    const std::vector<std::string> expected{
        "Раскосы : \r\n", "Примечание: Тут первый и последний раскосы - опорные\r\n",
        " Cтержень № 1 , усилие : 1,5 тонн \r\n Cтержень № 2 , усилие : -2,25 тонн \r\n",
        "Стойки : \r\n"};
    // Finds the diagonals heading. From there the note, the force list numbered from 1 in one
    // insertion, and the verticals heading must follow in that order.
    std::size_t at = 0;
    while (at < sink.inserts.size() && sink.inserts[at].text != expected[0])
        ++at;
    // The strict bound keeps all four expected indices inside the insertions.
    ASSERT_LT(at + expected.size(), sink.inserts.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sink.inserts[at + i].text, expected[i]);
}

TEST(LoadsAndForces, DynamicLoadLine)
{
    DefaultDesign design;
    design.dynamicLoads = true;
    EXPECT_TRUE(hasInsert(writtenBy(WriteLoadsAndForces, defaultReportContext(design)),
                          "Учет динамических нагрузок включен \r\n"));
}

TEST(LoadsAndForces, TypeThreeHasNoVerticals)
{
    DefaultDesign design;
    design.trussType = 3;
    const RecordingReportSink sink = writtenBy(WriteLoadsAndForces, defaultReportContext(design));
    EXPECT_FALSE(hasInsert(sink, "Стойки : \r\n"));
    EXPECT_TRUE(hasInsert(sink, "Раскосы : \r\n"));
    // Type 3 writes 20 insertions in total.
    EXPECT_EQ(sink.inserts.size(), 20u);
}

TEST(LoadsAndForces, AResultWithoutForceListsFailsAtTheFirstOne)
{
    // Types 5 and 10 with an empty result must raise SubscriptOutOfRange. The upper-chord heading
    // is already inserted by then, so the heading is written before its list is read.
    for (int type : {5, 10}) {
        ReportContext context = defaultReportContext({});
        context.Input.TrussType = type;
        context.Result = TrussResult{};
        RecordingReportSink sink;
        EXPECT_EQ(test::errorOf([&] { WriteLoadsAndForces(context, sink); }),
                  static_cast<int>(ErrNo::SubscriptOutOfRange))
            << "type " << type;
        EXPECT_EQ(sink.inserts.back().text, "\r\nВерхний пояс : \r\n");
    }
}

} // namespace
