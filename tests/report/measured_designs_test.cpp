// The report of designs at the edges of the input, as they were measured: a
// point load over a support, which no member carries, and a type-3 truss
// whose support diagonals have a section of their own.
#include "designfixtures.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

std::vector<std::string> reportLines(const Design& design)
{
    return written(analysedReportContext(design)).lines();
}

// The lines from the one that reads `first` up to the one before `end`.
std::vector<std::string> linesBetween(const std::vector<std::string>& lines,
                                      const std::string& first, const std::string& end)
{
    const auto from = std::find(lines.begin(), lines.end(), first);
    const auto to = std::find(from, lines.end(), end);
    EXPECT_NE(from, lines.end()) << first;
    EXPECT_NE(to, lines.end()) << end;
    return {from, to};
}

// The force lines of the results: " Cтержень № k , усилие : F тонн ".
std::vector<std::string> forceLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> forces;
    for (const std::string& line :
         linesBetween(lines, "Усилия в стержнях : ", "Коэффициенты использования : "))
        if (line.rfind(" Cтержень № ", 0) == 0)
            forces.push_back(line);
    return forces;
}

std::vector<std::string> coefficientLines(const std::vector<std::string>& lines)
{
    return linesBetween(lines, "Коэффициенты использования : ", "Реакции опор, масса фермы : ");
}

} // namespace

// Type 2, 24 m, 10 panels, 0.7 t at upper node 0: every force printed as
// 1,77635683940025E-16 t and the lower chord, taken for compressed, failed
// out of the plane at 1,87; with 1 t it passes at 0,98.
TEST(MeasuredDesigns, APointLoadOverTheSupportLeavesEveryForceAtZero)
{
    const std::vector<std::string> lines = reportLines(fixtures::loadOverTheSupport(0.7));
    const std::vector<std::string> forces = forceLines(lines);
    ASSERT_EQ(forces.size(), 37u); // 10 upper chord, 8 lower chord, 10 diagonals, 9 verticals
    for (const std::string& line : forces)
        EXPECT_TRUE(line.ends_with(" , усилие : 0 тонн ")) << line;

    const std::vector<std::string> lower =
        linesBetween(lines, "*** Нижний пояс : ", "*** Опорные раскосы : ");
    const std::vector<std::string> expectedLower{
        "*** Нижний пояс : ",
        "Гибкость в плоскости фермы : 0,204935266018061",
        "Гибкость из плоскости фермы : 0,983689276886691",
        "Гибкость по предельной гибкости, заданной пользователем в плоскости фермы : 0,205448888238657",
        "Гибкость по предельной гибкости, заданной пользователем из плоскости фермы : 0,986154663545555",
        "",
    };
    EXPECT_EQ(lower, expectedLower);
    EXPECT_EQ(coefficientLines(lines), coefficientLines(reportLines(fixtures::loadOverTheSupport(1.0))));
}

// Type 3, 12 m, 6 panels, L125x10 support diagonals: the mass counted all 12
// diagonals as L50x5 (0,16441030323569 t).
TEST(MeasuredDesigns, TheSupportDiagonalsOfType3WeighWithTheirOwnSection)
{
    const std::vector<std::string> lines = reportLines(fixtures::type3WithHeavySupportDiagonals());
    const auto from = std::find(lines.begin(), lines.end(), "Реакции опор, масса фермы : ");
    ASSERT_LT(from + 6, lines.end());
    const std::vector<std::string> mass(from, from + 6);
    const std::vector<std::string> expected{
        "Реакции опор, масса фермы : ",
        "Теоретическая масса профильного проката фермы : 0,219687190117392",
        "Реакция левой опоры фермы : 6",
        "Реакция правой опоры фермы : 6",
        "Реакция левой опоры фермы с учетом масы фермы : 6,1098435950587",
        "Реакция правой опоры фермы с учетом масы фермы : 6,1098435950587",
    };
    EXPECT_EQ(mass, expected);
}
