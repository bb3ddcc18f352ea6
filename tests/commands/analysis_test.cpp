// The force list and the coefficient-of-use texts of the analysis run against
// a hand computation of the default truss.
#include "analysisrun.h"
#include "commandfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellidor;
using namespace pellidor::fixtures;

namespace {

// The force list the coefficient-of-use window shows after the run.
QStringList forceList(const Design& design)
{
    return ForceListLines(design.MainInput, design.MainResult, design.MainChecks, design.OwnWeight);
}

// Builds one expected block of the force list: a blank line, the heading, then one line per member
// numbered from 1 with its force through N4. For example, {-2.5} gives " Усилие в 1-ом стержне
// -2,5000 тонн".
QStringList forceLines(const QString& heading, const std::vector<double>& forces)
{
    QStringList lines{" ", heading};
    for (std::size_t i = 0; i < forces.size(); ++i)
        lines << QString(" Усилие в %1-ом стержне  %2 тонн").arg(i + 1).arg(N4(forces[i]));
    return lines;
}

// The expected reaction block is a blank line, the heading, then the left and the right support in
// that order.
QStringList reactionLines(const QString& heading, double ra, double rb)
{
    return {" ", heading, " Левая опора " + N4(ra) + " тонн", " Правая опора " + N4(rb) + " тонн"};
}

// The value of the grid row with this caption.
double rowValue(const std::vector<CoefficientRow>& rows, const QString& caption)
{
    // Captions must match exactly, trailing spaces included, because several captions differ only
    // by a trailing space or a suffix. The first matching row's text is parsed with StrToDouble.
    for (const CoefficientRow& row : rows)
        if (row.caption == caption)
            return StrToDouble(row.value.toStdString());
    // A missing row is recorded as a failure, but the test goes on. The -1 then also fails the
    // EXPECT_NEAR that compares it with a coefficient.
    ADD_FAILURE() << "no row " << caption.toStdString();
    return -1.0;
}

// Used where a row's absence is the expected outcome, which rowValue would report as a failure.
bool hasRow(const std::vector<CoefficientRow>& rows, const QString& caption)
{
    for (const CoefficientRow& row : rows)
        if (row.caption == caption)
            return true;
    return false;
}

// The member with the largest force magnitude decides the chord's in-plane length; on ties the
// first one wins, since the comparison is strict. If it is the first or last member, it spans an
// end panel; otherwise it spans an inner one. So {-1, 4, -4} gives panel, while {5, 1, 2} gives
// endPanel, as an empty list does.
double chordLefIn(const std::vector<double>& forces, double endPanel, double panel)
{
    std::size_t at = 0;
    for (std::size_t i = 1; i < forces.size(); ++i)
        if (std::abs(forces[i]) > std::abs(forces[at]))
            at = i;
    return at == 0 || at + 1 == forces.size() ? endPanel : panel;
}

} // namespace

TEST_F(AnalysisRun, ForceListOfTheDefaultTrussMatchesHandStatics)
{
    // Without own weight, the run reports no own-weight step, so the forces come from the users'
    // loads alone.
    EXPECT_EQ(run(false), OwnWeightStep::Off);
    // 1 t/m over the 20 m span puts 10 t on each support.
    const reference::Forces hand = handForces(1.0, 0.0);
    EXPECT_NEAR(hand.ra, 10.0, 1e-9);
    const double mass = handMass(angle(10.0).A);

    // The expected order is upper chord, lower chord and inner diagonals. The first and last
    // diagonals follow as the two support diagonals, then the verticals, the reactions and the
    // mass. Last come the reactions with half the mass added at each support, and a closing blank
    // line.
    QStringList expected{" Усилия в стержнях фермы даны с лева на право"};
    expected << forceLines(" Верхний пояс :", hand.upper) << forceLines(" Нижний пояс :", hand.lower)
             << forceLines(" Раскосы :", {hand.diagonals.begin() + 1, hand.diagonals.end() - 1})
             << " " << " Опорные раскосы :"
             << " Усилие в 1-ом стержне  " + N4(hand.diagonals.front()) + " тонн"
             << " Усилие в 2-ом стержне  " + N4(hand.diagonals.back()) + " тонн"
             << forceLines(" Стойки :", hand.verticals)
             << reactionLines(" Реакции опор без учета собственной массы фермы:", hand.ra, hand.rb)
             << " " << " Теоретическая масса фермы:" << " " + N4(mass) + " тонн"
             << reactionLines(" Реакции опор c учетом собственной массы фермы:",
                              hand.ra + mass / 2, hand.rb + mass / 2)
             << " ";
    EXPECT_EQ(forceList(design), expected);
    // The stored mass is compared as a number, not only through its four-decimal text.
    EXPECT_NEAR(design.MainChecks.Mass, mass, 1e-12);
}

TEST_F(AnalysisRun, CoefficientsOfTheDefaultTrussMatchTheHandCheck)
{
    run(false);
    const reference::Forces hand = handForces(1.0, 0.0);
    const ProfileRecord p = angle(10.0);
    const reference::Angle section{p.A, p.Jy, p.Jz};
    const reference::Steel steel;
    const double a0 = geometry.endPanel, d = geometry.panelLength();
    // Each diagonal spans one panel across and the height up. With d = 2 and a height of 1.5, a
    // diagonal is 2.5 long.
    const double diagonal = std::hypot(d, geometry.height);
    const double support = std::hypot(a0, geometry.height);
    // All diagonals but the first and the last, which are the support diagonals.
    const std::vector<double> inner(hand.diagonals.begin() + 1, hand.diagonals.end() - 1);

    struct Group {
        const char* name; // as the captions name it
        std::vector<double> forces;
        // The effective lengths in and out of the truss plane that the reference check uses.
        double lefIn, lefOut;
    };
    const Group groups[] = {
        {"верхнего пояса", hand.upper, chordLefIn(hand.upper, a0, d), std::max(d, a0) + d},
        {"нижнего пояса", hand.lower, chordLefIn(hand.lower, a0, d), std::max(d, a0) + d},
        {"раскосов", inner, diagonal, diagonal},
        // The support-diagonal group is checked over every diagonal.
        {"опорных раскосов", hand.diagonals, support, support},
        {"стоек", hand.verticals, geometry.height, geometry.height},
    };
    const std::vector<CoefficientRow> rows = CoefficientRows(design.MainInput, design.MainChecks);
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        const QString name = QString::fromUtf8(g.name);
        // These hand values are compared with the grid to 1e-5, matching the five decimals the
        // grid shows.
        const reference::Coefficients c = reference::check(g.forces, section, g.lefIn, g.lefOut, steel);
        EXPECT_NEAR(rowValue(rows, "Прочность " + name), c.strength, 1e-5);
        EXPECT_NEAR(rowValue(rows, "Гибкость " + name + " "), c.flex, 1e-5);
        EXPECT_NEAR(rowValue(rows, "Гибкость " + name + " по предельной гибкости, заданной пользователем"),
                    c.userFlex, 1e-5);
        const QString stabilityIn = "Устойчивость " + name + " в плоскости фермы";
        const QString stabilityOut = "Устойчивость " + name + " из плоскости фермы";
        // Stability rows exist only for a group the reference finds in compression, meaning a
        // positive coefficient. Their presence is asserted both ways before any value is read.
        ASSERT_EQ(hasRow(rows, stabilityIn), c.stabilityIn > 0);
        ASSERT_EQ(hasRow(rows, stabilityOut), c.stabilityOut > 0);
        if (c.stabilityIn > 0) {
            EXPECT_NEAR(rowValue(rows, stabilityIn), c.stabilityIn, 1e-5);
            EXPECT_NEAR(rowValue(rows, stabilityOut), c.stabilityOut, 1e-5);
        }
    }
}

TEST_F(AnalysisRun, ReactionsWithoutTheOwnMassAreThoseOfTheUsersLoads)
{
    run(true);
    // The own-weight load per metre, from the area of the sections used.
    const double q = handOwnWeight(angle(10.0).A);
    const reference::Forces user = handForces(1.0, 0.0);
    // The solved forces carry q on both chords, on top of the users' 1 t/m on the upper chord.
    const reference::Forces solved = handForces(1.0 + q, q);
    const QStringList shown = forceList(design);
    const auto at = [&shown](const char* heading) {
        return shown.indexOf(QString::fromUtf8(heading));
    };
    // indexOf gives -1 for a missing heading, and ASSERT_GT 0 stops the test before that index is
    // used.
    const int without = at(" Реакции опор без учета собственной массы фермы:");
    const int with = at(" Реакции опор c учетом собственной массы фермы:");
    ASSERT_GT(without, 0);
    ASSERT_GT(with, 0);
    // 1 t/m over 20 m: not the solved reactions less half the mass, which
    // carry the rounding of q.
    EXPECT_EQ(shown[without + 1], " Левая опора 10,0000 тонн");
    EXPECT_EQ(shown[without + 2], " Правая опора 10,0000 тонн");
    EXPECT_EQ(shown[without + 1], " Левая опора " + N4(user.ra) + " тонн");
    // The reactions with the mass are those solved under the loads that include q.
    EXPECT_EQ(shown[with + 1], " Левая опора " + N4(solved.ra) + " тонн");
    EXPECT_EQ(shown[with + 2], " Правая опора " + N4(solved.rb) + " тонн");
}

TEST_F(AnalysisRun, TrussType3ShowsNoVerticals)
{
    // A type-3 truss of ten panels with 2 m end panels and no lower-chord loads.
    design.MainInput.TrussType = 3;
    design.MainInput.PanelCount = 10;
    design.MainInput.SupportPanelLength = 2.0;
    design.MainInput.Pdwn.assign(10, 0.0);
    design.MainInput.Qdwn.assign(9, 0.0);
    run(false);
    EXPECT_FALSE(forceList(design).contains(" Стойки :"));
    const std::vector<CoefficientRow> rows = CoefficientRows(design.MainInput, design.MainChecks);
    // Group headers are the "***" rows. Type 3 drops the verticals' header but keeps the one for
    // the support diagonals.
    EXPECT_FALSE(hasRow(rows, "*** Cтойки"));
    EXPECT_TRUE(hasRow(rows, "*** Опорные pаскосы"));
}

TEST(CoefficientRows, FollowTheGroupsAndLeaveOutZeroCoefficients)
{
    TrussInput input;
    input.TrussType = 1;
    CheckResult checks;
    checks.Succeeded = true;
    checks.LowerChord = {};
    checks.LowerChord.CoefStrength = 0.5;
    checks.LowerChord.CoefFlexIn = 0.2;
    checks.LowerChord.CoefFlexOut = 0.3;
    const std::vector<CoefficientRow> rows = CoefficientRows(input, checks);
    // Each of the five groups keeps a header and two flexibility rows, even at zero. A strength
    // row appears only when its coefficient is nonzero, so the lower chord's 0,5 adds one row: 3 +
    // 4 + 3 + 3 + 3 = 16.
    ASSERT_EQ(rows.size(), 5u * 3 + 1);
    EXPECT_EQ(rows[0].caption, "*** Верхний пояс");
    EXPECT_EQ(rows[0].value, "***");
    EXPECT_EQ(rows[1].caption, "Гибкость верхнего пояса ");
    EXPECT_EQ(rows[1].value, "0,00000");
    EXPECT_EQ(rows[3].caption, "*** Нижний пояс");
    EXPECT_EQ(rows[4].caption, "Прочность нижнего пояса");
    EXPECT_EQ(rows[4].value, "0,50000");
    // The lower chord's flexibility row shows 0,30000, the larger of its in-plane 0,2 and
    // out-of-plane 0,3 here.
    EXPECT_EQ(rows[5].value, "0,30000");
    EXPECT_EQ(rows[7].caption, "*** Раскосы");
    EXPECT_EQ(rows[10].caption, "*** Опорные pаскосы");
    EXPECT_EQ(rows[13].caption, "*** Cтойки");
}

TEST(CoefficientRows, AFailedCheckShowsNoCoefficients)
{
    TrussInput input;
    CheckResult failed; // the zero record
    const std::vector<CoefficientRow> rows = CoefficientRows(input, failed);
    // A check that did not succeed gives a single notice row and no group rows.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].caption, "Проверка элементов фермы не выполнена");
}

TEST(ForceListLines, AResultWithoutDiagonalsIsAnError)
{
    TrussInput input;
    input.TrussType = 1;
    // An empty result has no diagonals to list, so building the list throws RunError instead of
    // returning lines.
    EXPECT_THROW(ForceListLines(input, TrussResult{}, CheckResult{}, {}), RunError);
}

TEST(ResultNumbers, AreInTheRegionalFormatWithDigitGrouping)
{
    // Digits are grouped in threes with a non-breaking space, and the decimal separator is a
    // comma. N4 keeps four decimals and N5 keeps five.
    EXPECT_EQ(N4(12345.6789), "12\u00A0345,6789");
    EXPECT_EQ(N4(-1234567.0), "-1\u00A0234\u00A0567,0000");
    EXPECT_EQ(N5(1234.5), "1\u00A0234,50000");
    EXPECT_EQ(N5(0.9), "0,90000");
    // 1e300 has 301 integer digits, which group into threes with 100 separators. The comma and
    // five decimals add 6 more, for 407 characters.
    EXPECT_EQ(N5(1e300).size(), 301 + 100 + 6); // 301 digits, 100 group separators
}
