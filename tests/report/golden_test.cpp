// The whole report of the default truss, byte for byte against the golden
// texts beside the tests, with the number of insertions. Setting
// PELLIDOR_UPDATE_GOLDEN=1 writes the texts instead (review them before
// committing: golden_review_test checks them against an independent model).
#include "reportfixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

class GoldenReport : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, IsTheGoldenTextByteForByte)
{
    const GoldenCase& golden = GetParam();
    const LocaleScope locale(golden.locale);
    const RecordingReportSink sink = written(defaultReportContext(golden.design));
    if (std::getenv("PELLIDOR_UPDATE_GOLDEN")) {
        writeGolden(golden, sink.text());
        GTEST_SKIP() << "written " << golden.file << " with " << sink.inserts.size()
                     << " insertions";
    }
    EXPECT_EQ(sink.text(), readGolden(golden));
    EXPECT_EQ(static_cast<int>(sink.inserts.size()), golden.inserts);
    for (const auto& insert : sink.inserts)
        EXPECT_TRUE(insert.raiseEvent);
}

INSTANTIATE_TEST_SUITE_P(DefaultTruss, GoldenReport, testing::ValuesIn(goldenCases()),
                         goldenCaseName);

} // namespace
