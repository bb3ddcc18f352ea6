// Coefficients of use, reactions and mass, and the deflection check.
#include "analysis.h"
#include "designfixtures.h"
#include "raised_error.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

// Runs WriteCoefficientsAndDeflection through writtenBy and joins what it wrote into one string.
// Tests that only look at coefficients and reactions turn DeflectionCheck off, so the reactions
// are the last thing in the text.
std::string coefficientsText(const ReportContext& context)
{
    return writtenBy(WriteCoefficientsAndDeflection, context).text();
}

// distinctChecks gives each group its own value k. Expecting 0, 1, 4, 3, 2 in report order shows
// that the report order differs from the order in distinctChecks, and that each block reads its
// own member rather than a neighbour's.
TEST(Coefficients, GroupsInTheirOrderEachFromItsOwnBlock)
{
    ReportContext context = defaultReportContext({});
    context.Checks = distinctChecks();
    // With the deflection off, only reactions follow the coefficients. The prefix comparison below
    // ignores them.
    context.Switches.DeflectionCheck = false;
    // Group k of the check order: values k + 0.1 .. k + 0.7.
    const auto block = [](const char* heading, int k) {
        // Values are written with a decimal comma, so for k = 4 the lines read "4,1" through
        // "4,7".
        const std::string n = std::to_string(k) + ",";
        return std::string("\r\n") + heading + "\r\n" + "Прочность : " + n + "1\r\n" +
               "Устойчивость в плоскости фермы : " + n + "2\r\n" +
               "Устойчивость из плоскости фермы : " + n + "3\r\n" +
               "Гибкость в плоскости фермы : " + n + "4\r\n" +
               "Гибкость из плоскости фермы : " + n + "5\r\n" +
               "Гибкость по предельной гибкости, заданной пользователем в плоскости фермы : " + n +
               "6\r\n" +
               "Гибкость по предельной гибкости, заданной пользователем из плоскости фермы : " + n +
               "7\r\n";
    };
    const std::string expected = "\r\nКоэффициенты использования : \r\n" +
                                 block("*** Верхний пояс : ", 0) + block("*** Нижний пояс : ", 1) +
                                 block("*** Опорные раскосы : ", 4) + block("*** Раскосы : ", 3) +
                                 block("*** Cтойки : ", 2);
    // Only the prefix is compared because the reactions section follows the last group.
    EXPECT_EQ(coefficientsText(context).substr(0, expected.size()), expected);
}

// Zero, negative and NaN coefficients are dropped. The smallest positive case still appears,
// written in exponent form as "1E-12".
TEST(Coefficients, OnlyValuesAboveZeroAreWritten)
{
    struct Case {
        double value;
        const char* line; // nullptr: left out
    };
    const Case cases[] = {{0.0, nullptr},
                          {-0.5, nullptr},
                          {std::nan(""), nullptr},
                          {1e-12, "Прочность : 1E-12\r\n"},
                          {0.75, "Прочность : 0,75\r\n"}};
    ReportContext context = defaultReportContext({});
    context.Switches.DeflectionCheck = false;
    // A default CheckResult leaves every other coefficient at its default, so only
    // LowerChord.CoefStrength can produce a line. Succeeded is set so the groups are written
    // instead of the failure line.
    context.Checks = CheckResult{};
    context.Checks.Succeeded = true;
    for (const Case& c : cases) {
        context.Checks.LowerChord.CoefStrength = c.value;
        const std::string text = coefficientsText(context);
        // The heading stays even when nothing of its block is above 0.
        const std::string heading = "\r\n*** Нижний пояс : \r\n";
        const std::string next = "\r\n*** Опорные раскосы : \r\n";
        // Searching for the lower chord heading, then the expected line (or nothing), then the
        // next heading shows that nothing else sits in the lower chord block.
        EXPECT_EQ(text.find(heading + (c.line ? c.line : "") + next) != std::string::npos, true)
            << c.value;
    }
}

// For truss type 3 the posts group is left out. The support diagonals still come before the
// diagonals.
TEST(Coefficients, TypeThreeHasFourGroups)
{
    ReportContext context = defaultReportContext({});
    context.Checks = distinctChecks();
    context.Input.TrussType = 3;
    const std::string text = coefficientsText(context);
    EXPECT_EQ(text.find("*** Cтойки : "), std::string::npos);
    EXPECT_LT(text.find("*** Опорные раскосы : "), text.find("*** Раскосы : "));
}

// Without own weight, Ra and Rb are the user loads alone, and the mass is split evenly between the
// supports: 7 + 0.5 / 2 = 7.25 and 3 + 0.25 = 3.25.
TEST(Reactions, WithoutOwnWeightTheMassIsAddedHalfToEachSupport)
{
    ReportContext context = defaultReportContext({});
    context.Switches.DeflectionCheck = false;
    context.Result.Ra = 7.0;
    context.Result.Rb = 3.0;
    context.Checks.Mass = 0.5;
    context.UserLoadReactions = {100.0, 100.0}; // not read without own weight
    const std::string expected = "\r\nРеакции опор, масса фермы : \r\n"
                                 "Теоретическая масса профильного проката фермы : 0,5\r\n"
                                 "Реакция левой опоры фермы : 7\r\n"
                                 "Реакция правой опоры фермы : 3\r\n"
                                 "Реакция левой опоры фермы с учетом масы фермы : 7,25\r\n"
                                 "Реакция правой опоры фермы с учетом масы фермы : 3,25\r\n";
    const std::string text = coefficientsText(context);
    // With the deflection off, the reactions end the text, so its suffix is compared.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// Once the own weight has been added to the loads, Ra and Rb already include it and appear as the
// "with mass" rows (7 and 3). The rows without mass take UserLoadReactions instead: 6.75 + 0.25 =
// 7 matches.
TEST(Reactions, WithOwnWeightInTheLoadsTheRowsWithoutAreTheUserLoadsAlone)
{
    ReportContext context = defaultReportContext({});
    context.Switches.DeflectionCheck = false;
    context.OwnWeight = {true, 0.002};
    context.Result.Ra = 7.0;
    context.Result.Rb = 3.0;
    context.Checks.Mass = 0.5;
    context.UserLoadReactions = {6.75, 2.75};
    const std::string expected = "Реакция левой опоры фермы : 6,75\r\n"
                                 "Реакция правой опоры фермы : 2,75\r\n"
                                 "Реакция левой опоры фермы с учетом масы фермы : 7\r\n"
                                 "Реакция правой опоры фермы с учетом масы фермы : 3\r\n";
    const std::string text = coefficientsText(context);
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// The Young's modulus at which the deflection equals span / N exactly,
// searched a few steps of the last digit around the proportional value.
std::optional<double> modulusForExactLimit(const ReportContext& context, int denominator)
{
    // For the default 20 m span and N = 120, allowed is 0.16667 m.
    const double allowed = context.Input.Span / denominator;
    // Only the modulus varies between calls. Input, Result, Checks and the upper-chord switch come
    // unchanged from the context.
    const auto deflection = [&](double E) {
        return CalcMaxProgib(context.Input, context.Result, context.Checks,
                             context.Switches.DeflectionOnUpperChord, E);
    };
    const double E0 = context.Steel.YoungModulus;
    // If the deflection falls as 1 / E, then start = E0 · d(E0) / allowed is the modulus where it
    // meets the limit. Rounding may miss the exact value, which is why the search below follows.
    const double start = E0 * deflection(E0) / allowed;
    double up = start, down = start;
    // Each step moves up and down by one representable double, up to 2000 steps each way. Exact
    // equality is required because the test needs a deflection equal to the limit, not merely
    // close to it.
    for (int step = 0; step < 2000; ++step) {
        if (deflection(up) == allowed)
            return up;
        if (deflection(down) == allowed)
            return down;
        // nextafter toward 1e300 gives the next larger double. nextafter toward 0.0 gives the next
        // smaller positive one.
        up = std::nextafter(up, 1e300);
        down = std::nextafter(down, 0.0);
    }
    // Returns nullopt when no modulus within the searched range gives exactly the limit. The test
    // that uses this function then fails with its own message.
    return std::nullopt;
}

// The same context is run against two limits. Its 0.84339 m deflection exceeds 20 / 120 but is
// within 20 / 20. When the limit is exceeded the report adds a warning line and says "Максимальный
// прогиб фермы"; when it is met, it says "Максимальный прогиб".
TEST(Deflection, ExceededAndMetWithTheMainWindowWidgets)
{
    struct Case {
        int limit; // N of "1 / N"
        std::vector<std::string> tail;
        DeflectionShown shown;
    };
    ReportContext context = defaultReportContext({});

    // The default truss deflects 0.84339 m: more than 20 m / 120, less than 20 m / 20.
    const Case exceeded{120,
                        {"Результаты расчета прогиба : ", "Не выполнено условие жесткости !!! ",
                         "Максимальный прогиб фермы : 0,84339 м ",
                         "Допустимый прогиб фермы : 0,16667 м "},
                        {"0,84339", true}};
    const Case met{20,
                   {"Результаты расчета прогиба : ", "Максимальный прогиб : 0,84339 м ",
                    "Допустимый прогиб фермы : 1,00000 м "},
                   {"0,84339", false}};
    for (const Case& c : {exceeded, met}) {
        context.Switches.DeflectionLimit = "1 / " + std::to_string(c.limit);
        RecordingReportSink sink;
        const std::optional<DeflectionShown> shown = WriteCoefficientsAndDeflection(context, sink);
        const std::vector<std::string> lines = sink.lines();
        // Only the last lines are compared because the deflection section ends the report. The
        // size of c.tail sets how many lines that is.
        const std::vector<std::string> tail(lines.end() - static_cast<long>(c.tail.size()), lines.end());
        EXPECT_EQ(tail, c.tail);
        // The returned DeflectionShown carries the text and the warning flag meant for the main
        // window. It must be present whenever the deflection check is on.
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Text, c.shown.Text);
        EXPECT_EQ(shown->LimitExceeded, c.shown.LimitExceeded);
    }
}

// A deflection exactly equal to the allowed value is not flagged, so the comparison is a strict
// "greater than".
TEST(Deflection, EqualToTheLimitCountsAsMet)
{
    ReportContext context = defaultReportContext({});
    const std::optional<double> E = modulusForExactLimit(context, 120);
    ASSERT_TRUE(E) << "no modulus gives a deflection of exactly 20 m / 120";
    context.Steel.YoungModulus = *E;
    RecordingReportSink sink;
    const std::optional<DeflectionShown> shown = WriteCoefficientsAndDeflection(context, sink);
    const std::vector<std::string> lines = sink.lines();
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Результаты расчета прогиба : ",
                                              "Максимальный прогиб : 0,16667 м ",
                                              "Допустимый прогиб фермы : 0,16667 м "}));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->LimitExceeded);
}

// With the deflection check off in the design, nothing is returned and no deflection text is
// written. The limit string is never parsed, so an unusable denominator does no harm.
TEST(Deflection, NothingWhenTheLimitIsNotInUse)
{
    DefaultDesign design;
    design.deflection = false;
    ReportContext context = defaultReportContext(design);
    context.Switches.DeflectionLimit = "1 / 0"; // not read
    RecordingReportSink sink;
    EXPECT_FALSE(WriteCoefficientsAndDeflection(context, sink));
    EXPECT_EQ(sink.text().find("прогиб"), std::string::npos);
}

// Type 1, span 20 m, height 1.5 m, 10 panels, L100x10 everywhere, limit
// 1 / 250 by the upper chord: 2 t/m upward lifts the chord as far as 2 t/m
// downward makes it sag, beyond the 0.08 m allowed.
TEST(Deflection, ARiseCountsByItsSizeAndShowsItsSign)
{
    struct Case {
        double load; // t/m on every upper panel
        std::vector<std::string> tail;
        DeflectionShown shown;
    };
    const Case cases[] = {
        {-2.0,
         {"Результаты расчета прогиба : ", "Не выполнено условие жесткости !!! ",
          "Максимальный прогиб фермы : -0,10170 м ", "Допустимый прогиб фермы : 0,08000 м "},
         {"-0,10170", true}},
        {2.0,
         {"Результаты расчета прогиба : ", "Не выполнено условие жесткости !!! ",
          "Максимальный прогиб фермы : 0,10170 м ", "Допустимый прогиб фермы : 0,08000 м "},
         {"0,10170", true}},
        {-1.0,
         {"Результаты расчета прогиба : ", "Максимальный прогиб : -0,05085 м ",
          "Допустимый прогиб фермы : 0,08000 м "},
         {"-0,05085", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        RecordingReportSink sink;
        const std::optional<DeflectionShown> shown =
            WriteCoefficientsAndDeflection(angle100x10Context(c.load), sink);
        const std::vector<std::string> lines = sink.lines();
        // Guards the iterator arithmetic below against a report shorter than the expected tail.
        ASSERT_GE(lines.size(), c.tail.size());
        const std::vector<std::string> tail(lines.end() - static_cast<long>(c.tail.size()), lines.end());
        EXPECT_EQ(tail, c.tail);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Text, c.shown.Text);
        EXPECT_EQ(shown->LimitExceeded, c.shown.LimitExceeded);
    }
}

// ---- A failed member check --------------------------------------------------

// The default truss with diagonals of a profile without area: the member
// checks end in an error.
ReportContext failedCheckContext(const DefaultDesign& design = {})
{
    SectionSet sections = defaultSections();
    // A zero area makes the member checks fail, while the truss geometry and reactions stay
    // solved.
    sections.Diagonals.Profile.A = 0.0;
    return defaultReportContext(design, sections);
}

// The default truss analysed with its own weight, then again with a user
// limit slenderness of 0: the own weight added by the first run stays in
// the loads, and the second check ends in an error.
ReportContext failedCheckWithOwnWeightAddedBefore()
{
    Design design = fixtures::defaultTruss(defaultSections());
    design.Switches.OwnWeight = true;
    SilentSink silent;
    // The first run adds the own weight into the design's loads. The two expectations confirm that
    // it did before the second analysis.
    RunTrussAnalysis(design, readSteelValues(design.Steel), silent, {});
    EXPECT_TRUE(design.OwnWeight.Added);
    EXPECT_GT(design.OwnWeight.Load, 0.0);
    // A user limit slenderness of "0" makes the second check fail while the added own weight stays
    // in the loads.
    design.Steel.LimitSlenderness = "0";
    return analysedReportContext(design);
}

// After a failed check, the coefficients heading is followed by a single failure line and then
// directly by the reactions. The deflection section ends with one line saying the deflection was
// not computed.
TEST(FailedMemberCheck, NoCoefficientsAndNoDeflectionVerdict)
{
    const ReportContext context = failedCheckContext();
    ASSERT_FALSE(context.Checks.Succeeded);
    RecordingReportSink sink;
    const std::optional<DeflectionShown> shown = WriteCoefficientsAndDeflection(context, sink);
    const std::string text = sink.text();

    const std::string coefficients = "\r\nКоэффициенты использования : \r\n"
                                     "\r\nПроверка элементов фермы не выполнена\r\n"
                                     "\r\nРеакции опор, масса фермы : \r\n";
    EXPECT_EQ(text.substr(0, coefficients.size()), coefficients);
    const std::string deflection = "\r\nРезультаты расчета прогиба : \r\n"
                                   "Прогиб не вычислен: проверка элементов фермы не выполнена\r\n";
    ASSERT_GE(text.size(), deflection.size());
    EXPECT_EQ(text.substr(text.size() - deflection.size()), deflection);
    EXPECT_EQ(text.find("Максимальный прогиб"), std::string::npos);
    EXPECT_EQ(text.find("Допустимый прогиб"), std::string::npos);
    // The main window's box is emptied and its warning picture taken away.
    ASSERT_TRUE(shown);
    // An empty text with no exceeded flag clears the main window's box and warning.
    EXPECT_EQ(shown->Text, "");
    EXPECT_FALSE(shown->LimitExceeded);
}

// One line stands for the mass, the reactions without it stand, and none
// "with" it is written: a mass of 0, or rows that leave the mass out, would
// read as values.
TEST(FailedMemberCheck, NoMassAndNoReactionsWithIt)
{
    DefaultDesign ownWeight;
    ownWeight.ownWeight = true;
    const struct {
        const char* name;
        ReportContext context;
        bool ownWeightInLoads;
    } cases[] = {
        {"own weight off", failedCheckContext(), false},
        {"own weight on, none to add", failedCheckContext(ownWeight), false},
        {"own weight added by an earlier run", failedCheckWithOwnWeightAddedBefore(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.context.Checks.Succeeded);
        // This confirms the third case really has the own weight in its loads, so that case proves
        // the reactions stay the user loads alone.
        ASSERT_EQ(c.context.OwnWeight.Added, c.ownWeightInLoads);
        ReportContext context = c.context;
        context.Switches.DeflectionCheck = false;
        const std::string text = coefficientsText(context);
        // 1 t/m over 20 m: 10 t at each support, the user's loads alone.
        const std::string reactions = "\r\nРеакции опор, масса фермы : \r\n"
                                      "Масса не вычислена: проверка элементов фермы не выполнена\r\n"
                                      "Реакция левой опоры фермы : 10\r\n"
                                      "Реакция правой опоры фермы : 10\r\n";
        ASSERT_GE(text.size(), reactions.size());
        // The reactions block must end the text exactly: a not-computed line in place of the mass,
        // and the two reactions without any "with mass" rows.
        EXPECT_EQ(text.substr(text.size() - reactions.size()), reactions) << text;
        EXPECT_EQ(text.find("Теоретическая масса"), std::string::npos);
    }
}

TEST(FailedMemberCheck, TheAdditionalInformationStatesNoValueOfTheChecks)
{
    const ReportContext context = failedCheckContext();
    std::vector<std::string> texts;
    // Collects the text of each insert made by WriteAdditionalInformation, in the order written.
    for (const auto& insert : writtenBy(WriteAdditionalInformation, context).inserts)
        texts.push_back(insert.text);
    // The slopes and lengths of the solved truss stand; what the checks
    // give (effective lengths, slenderness, limits) gives way to one line.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "\r\nДополнительная информация : \r\n");
    // rfind with position 0 tests the prefix only, so just the integer part of the slope and
    // length is fixed.
    EXPECT_EQ(texts[3].rfind("Угол наклона опорного раскоса : 0,", 0), 0u) << texts[3];
    EXPECT_EQ(texts[6].rfind("Длинна раскосов : 2,", 0), 0u) << texts[6];
    EXPECT_EQ(texts[7], "Проверка элементов фермы не выполнена\r\n");
}

TEST(FailedMemberCheck, TheLimitIsNotRead)
{
    ReportContext context = failedCheckContext();
    context.Switches.DeflectionLimit = "1 / 0"; // raises when read
    RecordingReportSink sink;
    // An error number of 0 means the call raised nothing, so the limit string is not read on the
    // failure path.
    EXPECT_EQ(test::errorOf([&] { WriteCoefficientsAndDeflection(context, sink); }), 0);
}

TEST(FailedMemberCheck, TheWholeReportHasNoGroupHeadings)
{
    // The whole report is written. It has no "*** " group headings, yet still carries the failure
    // line and goes on to the additional information.
    const std::string text = written(failedCheckContext()).text();
    EXPECT_EQ(text.find("*** "), std::string::npos);
    EXPECT_NE(text.find("Проверка элементов фермы не выполнена"), std::string::npos);
    EXPECT_NE(text.find("Дополнительная информация : "), std::string::npos) << "written to the end";
}

// Cases with ErrNo{} must parse, including a trailing space and "1 / 0", which gives 0 without
// raising. Text that is not a whole number raises TypeMismatch. A number too large raises
// Overflow.
TEST(Deflection, LimitDenominator)
{
    struct Case {
        const char* text;
        int denominator; // 0: raises
        ErrNo error;
    };
    const Case cases[] = {
        {"1 / 120", 120, {}},
        {"1 / 2500", 2500, {}},
        {"1 / 150 ", 150, {}},
        {"1 / 0", 0, {}},
        {"1 / abc", 0, ErrNo::TypeMismatch},
        {"1 / ", 0, ErrNo::TypeMismatch},
        {"", 0, ErrNo::TypeMismatch},
        {"1 / 1.5", 0, ErrNo::TypeMismatch}, // the Russian locale has no decimal point
        {"1 / 99999999999", 0, ErrNo::Overflow},
    };
    for (const Case& c : cases) {
        // A default ErrNo marks the cases expected to parse without raising.
        if (c.error == ErrNo{}) {
            EXPECT_EQ(DeflectionLimitDenominator(c.text), c.denominator) << c.text;
            continue;
        }
        // The error number raised is compared as an int against the expected ErrNo value.
        EXPECT_EQ(test::errorOf([&] { DeflectionLimitDenominator(c.text); }), static_cast<int>(c.error))
            << c.text;
    }
}

} // namespace
