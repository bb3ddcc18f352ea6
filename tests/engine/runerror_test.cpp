// Run-time errors: checked helpers raise, the trap reports and returns the
// neutral value.
#include "raised_error.h"
#include "recording_sink.h"
#include "runerror.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace pellidor;

namespace {

using test::RecordingSink;
using test::errorOf;

} // namespace

// Each failure raises the error that names its cause, under its fixed number.
TEST(CheckedHelpers, RaiseTheErrorThatNamesTheCause)
{
    std::vector<double> v{1.0, 2.0};
    EXPECT_EQ(errorOf([] { checkedDiv(1.0, 0.0); }), 11);
    EXPECT_EQ(errorOf([] { checkedDiv(0.0, 0.0); }), 6);
    EXPECT_EQ(errorOf([] { checkedValue(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { checkedSqrt(-1.0); }), 5);
    EXPECT_EQ(errorOf([&] { at0(v, 2); }), 9);
    EXPECT_EQ(errorOf([&] { at1(v, 0); }), 9);
    EXPECT_EQ(at1(v, 2), 2.0);
    EXPECT_EQ(checkedDiv(1.0, 4.0), 0.25);
}

TEST(Trap, ShowsTheErrorReportUnderTheTitleAndReturnsTheNeutralValue)
{
    RecordingSink sink;
    const double value = trap(sink, "CalcNorvex1", [] { return checkedDiv(1.0, 0.0); }, -1.0);
    EXPECT_EQ(value, -1.0);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, " Err # 11 Discription : Division by zero");
    EXPECT_EQ(sink.shown[0].title, "CalcNorvex1");
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Critical);

    EXPECT_EQ(trap(sink, "x", [] { return 5; }), 5);
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST(Trap, ReportsMemoryThatCannotBeHadAsOutOfMemory)
{
    RecordingSink sink;
    EXPECT_EQ(trap(sink, "CalcNorvex1", []() -> int { throw std::bad_alloc(); }, -1), -1);
    EXPECT_FALSE(trapVoid(sink, "CalcNorvex3", [] { std::vector<double>().reserve(std::size_t(-1)); }));
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text, " Err # 7 Discription : Out of memory");
    EXPECT_EQ(sink.shown[0].title, "CalcNorvex1");
    EXPECT_EQ(sink.shown[1].text, " Err # 7 Discription : Out of memory");
}
