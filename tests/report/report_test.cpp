// The whole report under the report command's trap: the outcome, the error
// report and what a failure leaves written.
#include "recording_sink.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

TEST(Report, DoneOpensWithTheTitleAndShowsNoMessage)
{
    RecordingReportSink sink;
    test::RecordingSink messages;
    EXPECT_EQ(GenerateReport(defaultReportContext({}), sink, messages).Outcome, ReportOutcome::Done);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_FALSE(sink.inserts.empty());
    EXPECT_EQ(sink.inserts.front().text, "Расчет фермы\r\n\r\n");
}

struct FailureCase {
    const char* name;
    void (*spoil)(ReportContext&);
    int errorNumber;
    const char* errorDescription;
    const char* lastText; // the last insertion before the failure
};

const char* const kLastReaction = "Реакция правой опоры фермы с учетом масы фермы : 10,03710695\r\n";

const FailureCase kFailures[] = {
    {"limit not a number", [](ReportContext& c) { c.Switches.DeflectionLimit = "1 / x"; }, 13,
     "Type mismatch", kLastReaction},
    {"limit without a number", [](ReportContext& c) { c.Switches.DeflectionLimit = "1 /"; }, 13,
     "Type mismatch", kLastReaction},
    {"limit of zero denominator", [](ReportContext& c) { c.Switches.DeflectionLimit = "1 / 0"; }, 11,
     "Division by zero", kLastReaction},
    {"truss type without a solver",
     [](ReportContext& c) {
         c.Input.TrussType = 6;
         c.Result = TrussResult{};
     },
     9, "Subscript out of range", "\r\nВерхний пояс : \r\n"},
    {"sink that cannot insert", nullptr, 5, "Invalid procedure call or argument", nullptr},
};

// Refuses the insertion after the first `accepted` ones (the 40th by default).
class FailingSink final : public ReportSink {
public:
    explicit FailingSink(std::size_t accepted = 39) : accepted_(accepted) {}

    void insertText(const std::string& text, bool raiseEvent) override
    {
        if (recorded.inserts.size() == accepted_)
            raise(ErrNo::InvalidCall);
        recorded.insertText(text, raiseEvent);
    }
    RecordingReportSink recorded;

private:
    std::size_t accepted_;
};

TEST(Report, FailureShowsTheErrorReportAndStopsWhereItArose)
{
    for (const FailureCase& c : kFailures) {
        ReportContext context = defaultReportContext({});
        if (c.spoil)
            c.spoil(context);
        FailingSink failing;
        RecordingReportSink plain;
        ReportSink& sink = c.spoil ? static_cast<ReportSink&>(plain) : failing;
        const RecordingReportSink& written = c.spoil ? plain : failing.recorded;
        test::RecordingSink messages;

        const GeneratedReport report = GenerateReport(context, sink, messages);
        EXPECT_EQ(report.Outcome, ReportOutcome::Failed) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown.back().title, "cmdShowResults_Click");
        EXPECT_EQ(messages.shown.back().icon, MsgIcon::Critical);
        EXPECT_EQ(messages.shown.back().text, " Err # " + std::to_string(c.errorNumber) +
                                                          " Discription : " + c.errorDescription)
            << c.name;
        if (c.lastText)
            EXPECT_EQ(written.inserts.back().text, c.lastText) << c.name;
        else
            EXPECT_EQ(written.inserts.size(), 39u);
        EXPECT_EQ(written.text().find("Результаты расчета прогиба"), std::string::npos) << c.name;
        EXPECT_FALSE(report.Deflection) << c.name;
    }
}

TEST(Report, WrittenToTheEndGivesTheDeflectionItShowed)
{
    RecordingReportSink sink;
    test::RecordingSink messages;
    const GeneratedReport report = GenerateReport(defaultReportContext({}), sink, messages);
    ASSERT_TRUE(report.Deflection);
    EXPECT_EQ(report.Deflection->Text, "0,84339");
    EXPECT_TRUE(report.Deflection->LimitExceeded);
    EXPECT_EQ(WriteReport(defaultReportContext({}), sink)->Text, "0,84339");
}

TEST(Report, ALaterFailureKeepsTheDeflectionShown)
{
    const std::vector<RecordingReportSink::Insert> whole = written(defaultReportContext({})).inserts;
    const auto allowed = std::find_if(whole.begin(), whole.end(), [](const auto& insert) {
        return insert.text.starts_with("Допустимый прогиб");
    });
    ASSERT_NE(allowed, whole.end());
    FailingSink sink(static_cast<std::size_t>(allowed - whole.begin()) + 1);
    test::RecordingSink messages;
    const GeneratedReport report = GenerateReport(defaultReportContext({}), sink, messages);
    EXPECT_EQ(report.Outcome, ReportOutcome::Failed);
    ASSERT_EQ(messages.shown.size(), 1u);
    ASSERT_TRUE(report.Deflection);
    EXPECT_EQ(report.Deflection->Text, "0,84339");
}

TEST(Report, AFailureWhilePreparingWritesNothing)
{
    RecordingReportSink sink;
    test::RecordingSink messages;
    const auto failingPreparation = []() -> ReportContext { raise(ErrNo::DivisionByZero); };
    const GeneratedReport report = GenerateReport(failingPreparation, sink, messages);
    EXPECT_EQ(report.Outcome, ReportOutcome::Failed);
    EXPECT_FALSE(report.Deflection);
    EXPECT_TRUE(sink.inserts.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.back().title, "cmdShowResults_Click");
    EXPECT_EQ(messages.shown.back().text, " Err # 11 Discription : Division by zero");
}

TEST(Report, APreparedContextIsWrittenWhole)
{
    RecordingReportSink sink;
    test::RecordingSink messages;
    const GeneratedReport report =
        GenerateReport([] { return defaultReportContext({}); }, sink, messages);
    EXPECT_EQ(report.Outcome, ReportOutcome::Done);
    EXPECT_EQ(sink.text(), written(defaultReportContext({})).text());
}

// A wrong geometry stops the analysis with its own message before the report.
TEST(Report, APreparationThatGivesNoContextStopsTheReportQuietly)
{
    RecordingReportSink sink;
    test::RecordingSink messages;
    const GeneratedReport report =
        GenerateReport([]() -> std::optional<ReportContext> { return std::nullopt; }, sink, messages);
    EXPECT_EQ(report.Outcome, ReportOutcome::Stopped);
    EXPECT_TRUE(sink.inserts.empty());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
