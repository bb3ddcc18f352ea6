// The deflection check: the deflection against span / N, its lines, limit
// texts that give no usable N, and no deflection after a failed member check.
#include "commandfixtures.h"
#include "messages.h"
#include "referencetruss.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::fixtures;

TEST(CheckDeflection, MatchesVirtualWorkOnTheUpperChord)
{
    const ProfileFamilyList families{angleFamily(20)};
    Design design = defaultTruss(uniformSections(families, 1, 7));
    RecordingMessages messages;
    RunTrussAnalysis(design, defaultSteel(), messages, {});

    // The upper chord of the analysed truss, with E = 210000 and a limit of 1 / 120 on the 20 m
    // span.
    const std::optional<DeflectionResult> checked = CheckDeflection(
        design.MainInput, design.MainResult, design.MainChecks, true, 210000.0, "1 / 120");
    ASSERT_TRUE(checked);
    const DeflectionResult& result = *checked;
    reference::Geometry g;
    // The reference solve of the same geometry, under 1 t/m on each of the ten upper panels and no
    // other load.
    const reference::Forces forces =
        reference::solve(g, reference::nodeLoads(g, std::vector<double>(10, 1.0)),
                         std::vector<double>(11, 0.0));
    const double a = angle(10.0).A;
    // Every group has the one section's area, so the virtual-work sum uses the same area for each
    // member.
    const double areas[5] = {a, a, a, a, a};
    EXPECT_NEAR(result.deflection, reference::upperChordDeflection(g, forces, areas, 210000.0), 1e-9);
    EXPECT_GT(result.deflection, 0.0);
    EXPECT_DOUBLE_EQ(result.allowed, 20.0 / 120.0);
}

TEST(DeflectionLimitDenominator, ReadsTheNumberAfterTheFraction)
{
    // Only the number after "1 / " is read.
    EXPECT_EQ(DeflectionLimitDenominator("1 / 120"), 120);
    EXPECT_EQ(DeflectionLimitDenominator("1 / 1000"), 1000);
}

TEST(CheckDeflection, ALimitWithoutAUsableNumberIsAnError)
{
    struct Case {
        const char* limit;
        ErrNo error;
    };
    // Text that is not a whole number is a type mismatch, including an empty text and a decimal
    // comma. A zero divisor is a division by zero.
    const Case cases[] = {
        {"1 / abc", ErrNo::TypeMismatch},
        {"", ErrNo::TypeMismatch},
        {"1 / 12,5", ErrNo::TypeMismatch},
        {"1 / 0", ErrNo::DivisionByZero},
    };
    TrussInput input;
    input.Span = 20.0;
    CheckResult checked;
    // Succeeded is set so that the limit is read. With an otherwise empty input and result, only
    // the limit's error is expected.
    checked.Succeeded = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        try {
            CheckDeflection(input, TrussResult{}, checked, true, 210000.0, c.limit);
            // Reached only if CheckDeflection returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const RunError& e) {
            // The RunError's number must equal the ErrNo code of this case.
            EXPECT_EQ(e.number(), static_cast<int>(c.error));
        }
    }
}

TEST(CheckDeflection, GivesNoneAfterAFailedMemberCheckWithoutReadingTheLimit)
{
    const ProfileFamilyList families{angleFamily(20)};
    Design design = defaultTruss(uniformSections(families, 1, 7));
    RecordingMessages messages;
    RunTrussAnalysis(design, defaultSteel(), messages, {});
    // A copy of successful checks marked failed gives an empty result, and the limit is not read.
    CheckResult failed = design.MainChecks;
    failed.Succeeded = false;
    // "1 / 0" would raise if it were read.
    EXPECT_FALSE(CheckDeflection(design.MainInput, design.MainResult, failed, true, 210000.0, "1 / 0"));
    // The zero record counts as failed too.
    EXPECT_FALSE(CheckDeflection(design.MainInput, design.MainResult, CheckResult{}, true, 210000.0,
                                 "1 / 120"));
}

TEST(DeflectionLines, SayWhetherTheStiffnessConditionHolds)
{
    struct Case {
        double deflection, allowed;
        QStringList lines;
    };
    // When the deflection's size exceeds the allowed value, there are four lines: the warning,
    // then the value under the "фермы" caption. Otherwise, equality included, there are three.
    // Values round to five decimals, so 0.0123456 shows as 0,01235.
    const Case cases[] = {
        {0.25, 0.2,
         {" ", "Не выполнено условие жесткости !!! ", "Максимальный прогиб фермы : 0,25000 м ",
          "Допустимый прогиб фермы : 0,20000 м "}},
        {0.2, 0.2, {" ", "Максимальный прогиб : 0,20000 м ", "Допустимый прогиб фермы : 0,20000 м "}},
        {0.0123456, 0.2,
         {" ", "Максимальный прогиб : 0,01235 м ", "Допустимый прогиб фермы : 0,20000 м "}},
        // A rise counts by its size and shows its sign.
        {-0.25, 0.2,
         {" ", "Не выполнено условие жесткости !!! ", "Максимальный прогиб фермы : -0,25000 м ",
          "Допустимый прогиб фермы : 0,20000 м "}},
        {-0.2, 0.2, {" ", "Максимальный прогиб : -0,20000 м ", "Допустимый прогиб фермы : 0,20000 м "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeflectionLines({c.deflection, c.allowed}), c.lines);
}
