// Report part: the coefficients of use of every member group, the truss mass
// and the support reactions, and the deflection check when it is in use.
#include "reportlines.h"

#include <array>

namespace pellidor {

using namespace reporttext;

namespace {

// The group headings, indexed by SectionGroup.
constexpr std::array<const char*, kGroupCount> kHeadings{
    "*** Верхний пояс : ", "*** Нижний пояс : ", "*** Раскосы : ", "*** Опорные раскосы : ",
    "*** Cтойки : "};

struct Coefficient {
    const char* label;
    double GroupCheck::*value;
};

constexpr std::array<Coefficient, 7> kCoefficients{{
    {"Прочность : ", &GroupCheck::CoefStrength},
    {"Устойчивость в плоскости фермы : ", &GroupCheck::CoefStabilityIn},
    {"Устойчивость из плоскости фермы : ", &GroupCheck::CoefStabilityOut},
    {"Гибкость в плоскости фермы : ", &GroupCheck::CoefFlexIn},
    {"Гибкость из плоскости фермы : ", &GroupCheck::CoefFlexOut},
    {"Гибкость по предельной гибкости, заданной пользователем в плоскости фермы : ",
     &GroupCheck::CoefUserFlexIn},
    {"Гибкость по предельной гибкости, заданной пользователем из плоскости фермы : ",
     &GroupCheck::CoefUserFlexOut},
}};

// Only coefficients above 0 are written; the heading always.
void writeGroup(SectionGroup group, const GroupCheck& check, ReportSink& sink)
{
    line(sink, std::string(kCrLf) + kHeadings[static_cast<std::size_t>(group)]);
    for (const Coefficient& coefficient : kCoefficients) {
        const double value = check.*coefficient.value;
        if (value > 0.0)
            line(sink, coefficient.label + num(value));
    }
}

void writeCoefficients(const ReportContext& context, ReportSink& sink)
{
    line(sink, std::string(kCrLf) + "Коэффициенты использования : ");
    if (!context.Checks.Succeeded) {
        // The zero record of a failed check would read as a pass.
        line(sink, std::string(kCrLf) + kMemberChecksNotDone);
        return;
    }
    const bool verticals = hasVerticals(context.Input.TrussType);
    for (SectionGroup group : kCoefficientOrder)
        if (group != SectionGroup::Verticals || verticals)
            writeGroup(group, context.Checks[checkGroupOf(group)], sink);
}

// Where the member checks failed there is no mass: one line says so in its
// place, and the reactions with the mass are left out; those without it stand.
void writeReactionsAndMass(const ReportContext& context, ReportSink& sink)
{
    const ReactionsAndMass reactions = reactionsWithoutAndWithMass(
        context.Result, context.Checks, context.OwnWeight.Added, context.UserLoadReactions);
    line(sink, std::string(kCrLf) + "Реакции опор, масса фермы : ");
    const std::optional<MassAndReactions>& withMass = reactions.WithMass;
    line(sink, withMass ? "Теоретическая масса профильного проката фермы : " + num(withMass->Mass)
                        : std::string(kMassNotComputed));
    line(sink, "Реакция левой опоры фермы : " + num(reactions.Without.Ra));
    line(sink, "Реакция правой опоры фермы : " + num(reactions.Without.Rb));
    if (!withMass)
        return;
    line(sink, "Реакция левой опоры фермы с учетом масы фермы : " + num(withMass->With.Ra));
    line(sink, "Реакция правой опоры фермы с учетом масы фермы : " + num(withMass->With.Rb));
}

// The deflection of the chosen chord against span / N. The limit is read
// after the deflection and before any text, so a limit that gives no number
// leaves no deflection text behind. Where the member checks failed there is
// no deflection: the section says so and the main window shows none.
std::optional<DeflectionShown> writeDeflection(const ReportContext& context, ReportSink& sink)
{
    const DesignSwitches& switches = context.Switches;
    if (!switches.DeflectionCheck)
        return std::nullopt;
    const std::optional<DeflectionResult> check =
        CheckDeflection(context.Input, context.Result, context.Checks,
                        switches.DeflectionOnUpperChord, context.Steel.YoungModulus,
                        switches.DeflectionLimit);

    line(sink, std::string(kCrLf) + "Результаты расчета прогиба : ");
    if (!check) {
        line(sink, kDeflectionNotComputed);
        return DeflectionShown{};
    }
    if (check->exceeded()) {
        line(sink, "Не выполнено условие жесткости !!! ");
        line(sink, "Максимальный прогиб фермы : " + fixed5(check->deflection) + " м ");
    } else {
        line(sink, "Максимальный прогиб : " + fixed5(check->deflection) + " м ");
    }
    line(sink, "Допустимый прогиб фермы : " + fixed5(check->allowed) + " м ");
    return DeflectionShown{fixed5(check->deflection), check->exceeded()};
}

} // namespace

std::optional<DeflectionShown> WriteCoefficientsAndDeflection(const ReportContext& context,
                                                              ReportSink& sink)
{
    writeCoefficients(context, sink);
    writeReactionsAndMass(context, sink);
    return writeDeflection(context, sink);
}

} // namespace pellidor
