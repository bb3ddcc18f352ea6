// Texts of the coefficient-of-use window and of the deflection check.
#include "resulttexts.h"

#include "selection.h"

#include <array>

namespace pellidor {

namespace {

QString forceLine(int number, double force)
{
    return QStringLiteral(" Усилие в %1-ом стержне  %2 тонн").arg(number).arg(N4(force));
}

void addForces(QStringList& lines, const QString& heading, const std::vector<double>& forces)
{
    lines << QStringLiteral(" ") << heading;
    for (std::size_t i = 0; i < forces.size(); ++i)
        lines << forceLine(static_cast<int>(i) + 1, forces[i]);
}

void addReactions(QStringList& lines, const QString& heading, double ra, double rb)
{
    lines << QStringLiteral(" ") << heading
          << QStringLiteral(" Левая опора %1 тонн").arg(N4(ra))
          << QStringLiteral(" Правая опора %1 тонн").arg(N4(rb));
}

struct GroupCaptions {
    CheckGroup block;
    const char* heading;
    const char* strength;
    const char* stabilityIn;
    const char* stabilityOut;
    const char* flex;
    const char* userFlex;
};

// Grid order: upper chord, lower chord, inner diagonals, support diagonals,
// verticals. Two headings mix Latin letters into Cyrillic words ("pаскосы",
// "Cтойки"); the captions keep the letters users know them by.
constexpr std::array<GroupCaptions, kGroupCount> kGroupCaptions{{
    {CheckGroup::UpperChord, "*** Верхний пояс", "Прочность верхнего пояса",
     "Устойчивость верхнего пояса в плоскости фермы",
     "Устойчивость верхнего пояса из плоскости фермы", "Гибкость верхнего пояса ",
     "Гибкость верхнего пояса по предельной гибкости, заданной пользователем"},
    {CheckGroup::LowerChord, "*** Нижний пояс", "Прочность нижнего пояса",
     "Устойчивость нижнего пояса в плоскости фермы",
     "Устойчивость нижнего пояса из плоскости фермы", "Гибкость нижнего пояса ",
     "Гибкость нижнего пояса по предельной гибкости, заданной пользователем"},
    {CheckGroup::Diagonals, "*** Раскосы", "Прочность раскосов",
     "Устойчивость раскосов в плоскости фермы", "Устойчивость раскосов из плоскости фермы",
     "Гибкость раскосов ", "Гибкость раскосов по предельной гибкости, заданной пользователем"},
    {CheckGroup::SupportDiagonals, "*** Опорные pаскосы", "Прочность опорных раскосов",
     "Устойчивость опорных раскосов в плоскости фермы",
     "Устойчивость опорных раскосов из плоскости фермы", "Гибкость опорных раскосов ",
     "Гибкость опорных раскосов по предельной гибкости, заданной пользователем"},
    {CheckGroup::Verticals, "*** Cтойки", "Прочность стоек",
     "Устойчивость стоек в плоскости фермы", "Устойчивость стоек из плоскости фермы",
     "Гибкость стоек ", "Гибкость стоек по предельной гибкости, заданной пользователем"},
}};

void addGroupRows(std::vector<CoefficientRow>& rows, const GroupCaptions& captions,
                  const GroupCheck& check)
{
    rows.push_back({QString::fromUtf8(captions.heading), QStringLiteral("***")});
    const auto addPositive = [&rows](const char* caption, double coef) {
        if (coef > 0.0)
            rows.push_back({QString::fromUtf8(caption), N5(coef)});
    };
    addPositive(captions.strength, check.CoefStrength);
    addPositive(captions.stabilityIn, check.CoefStabilityIn);
    addPositive(captions.stabilityOut, check.CoefStabilityOut);
    rows.push_back({QString::fromUtf8(captions.flex),
                    N5(MaxOfTwo(check.CoefFlexIn, check.CoefFlexOut))});
    rows.push_back({QString::fromUtf8(captions.userFlex),
                    N5(MaxOfTwo(check.CoefUserFlexIn, check.CoefUserFlexOut))});
}

} // namespace

QString N4(double value)
{
    return QString::fromStdString(formatFixed(value, 4, Grouping::Thousands));
}

QString N5(double value)
{
    return QString::fromStdString(formatFixed(value, 5, Grouping::Thousands));
}

QStringList ForceListLines(const TrussInput& input, const TrussResult& result,
                           const CheckResult& checks, const OwnWeightInLoads& ownWeight)
{
    QStringList lines{QStringLiteral(" Усилия в стержнях фермы даны с лева на право")};
    addForces(lines, QStringLiteral(" Верхний пояс :"), result.UpperChordForces);
    addForces(lines, QStringLiteral(" Нижний пояс :"), result.LowerChordForces);

    const std::vector<double>& diagonals = result.DiagonalForces;
    addForces(lines, QStringLiteral(" Раскосы :"), InnerElements(diagonals));
    lines << QStringLiteral(" ") << QStringLiteral(" Опорные раскосы :")
          << forceLine(1, at1(diagonals, 1))
          << forceLine(2, at1(diagonals, static_cast<long long>(diagonals.size())));
    if (hasVerticals(input.TrussType))
        addForces(lines, QStringLiteral(" Стойки :"), result.VerticalForces);

    const ReactionsAndMass reactions = reactionsWithoutAndWithMass(
        result, checks, ownWeight.Added, reactionsOfUserLoads(input, result, ownWeight));
    addReactions(lines, QStringLiteral(" Реакции опор без учета собственной массы фермы:"),
                 reactions.Without.Ra, reactions.Without.Rb);
    lines << QStringLiteral(" ");
    const std::optional<MassAndReactions>& withMass = reactions.WithMass;
    if (!withMass) {
        // A failed check has no mass: neither 0 nor reactions that leave it out.
        lines << QStringLiteral(" ") + QString::fromUtf8(kMassNotComputed) << QStringLiteral(" ");
        return lines;
    }
    lines << QStringLiteral(" Теоретическая масса фермы:")
          << QStringLiteral(" %1 тонн").arg(N4(withMass->Mass));
    // "c учетом" begins with a Latin c, as the window's caption is written.
    addReactions(lines, QStringLiteral(" Реакции опор c учетом собственной массы фермы:"),
                 withMass->With.Ra, withMass->With.Rb);
    lines << QStringLiteral(" ");
    return lines;
}

std::vector<CoefficientRow> CoefficientRows(const TrussInput& input, const CheckResult& checks)
{
    std::vector<CoefficientRow> rows;
    if (!checks.Succeeded) {
        // The zero record of a failed check would read as a pass.
        rows.push_back({QString::fromUtf8(kMemberChecksNotDone), QStringLiteral("—")});
        return rows;
    }
    for (const GroupCaptions& captions : kGroupCaptions)
        if (captions.block != CheckGroup::Verticals || hasVerticals(input.TrussType))
            addGroupRows(rows, captions, checks[captions.block]);
    return rows;
}

QStringList DeflectionLines(const DeflectionResult& deflection)
{
    QStringList lines{QStringLiteral(" ")};
    if (deflection.exceeded())
        lines << QStringLiteral("Не выполнено условие жесткости !!! ")
              << QStringLiteral("Максимальный прогиб фермы : %1 м ").arg(N5(deflection.deflection));
    else
        lines << QStringLiteral("Максимальный прогиб : %1 м ").arg(N5(deflection.deflection));
    lines << QStringLiteral("Допустимый прогиб фермы : %1 м ").arg(N5(deflection.allowed));
    return lines;
}

QStringList DeflectionNotCheckedLines()
{
    return {QStringLiteral(" "), QString::fromUtf8(kDeflectionNotComputed)};
}

} // namespace pellidor
