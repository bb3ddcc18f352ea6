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
    const bool verticals = !trussWithoutVerticals(context.Input.TrussType);
    for (SectionGroup group : kCoefficientOrder)
        if (group != SectionGroup::Verticals || verticals)
            writeGroup(group, context.Checks[checkGroupOf(group)], sink);
}

// Without own weight in the solved loads the rows "with" the mass add half
// of it to each solved reaction. With it, the solved reactions are the rows
// "with", and the rows "without" are those of the user's loads alone.
void writeReactionsAndMass(const ReportContext& context, ReportSink& sink)
{
    const TrussResult& result = context.Result;
    const double mass = context.Checks.Mass;
    SupportReactions without{result.Ra, result.Rb};
    SupportReactions with{result.Ra, result.Rb};
    if (context.OwnWeight.Added) {
        without = context.UserLoadReactions;
    } else {
        with.Ra = checkedValue(mass / 2.0 + result.Ra);
        with.Rb = checkedValue(mass / 2.0 + result.Rb);
    }
    line(sink, std::string(kCrLf) + "Реакции опор, масса фермы : ");
    line(sink, "Теоретическая масса профильного проката фермы : " + num(mass));
    line(sink, "Реакция левой опоры фермы : " + num(without.Ra));
    line(sink, "Реакция правой опоры фермы : " + num(without.Rb));
    line(sink, "Реакция левой опоры фермы с учетом масы фермы : " + num(with.Ra));
    line(sink, "Реакция правой опоры фермы с учетом масы фермы : " + num(with.Rb));
}

// The largest deflection of the chosen chord against span / N. The limit is
// read after the deflection and before any text, so a limit that gives no
// number leaves no deflection text behind.
std::optional<DeflectionShown> writeDeflection(const ReportContext& context, ReportSink& sink)
{
    const ReportSwitches& switches = context.Switches;
    if (!switches.Deflection)
        return std::nullopt;
    const double deflection =
        checkedValue(CalcMaxProgib(context.Input, context.Result, context.Checks,
                                   switches.DeflectionByUpperChord, context.Steel.YoungModulus));
    const int denominator = DeflectionLimitDenominator(switches.DeflectionLimit);
    const double allowed = checkedDiv(context.Input.Span, denominator);
    const bool exceeded = deflection > allowed;

    line(sink, std::string(kCrLf) + "Результаты расчета прогиба : ");
    if (exceeded) {
        line(sink, "Не выполнено условие жесткости !!! ");
        line(sink, "Максимальный прогиб фермы : " + fixed5(deflection) + " м ");
    } else {
        line(sink, "Максимальный прогиб : " + fixed5(deflection) + " м ");
    }
    line(sink, "Допустимый прогиб фермы : " + fixed5(allowed) + " м ");
    return DeflectionShown{fixed5(deflection), exceeded};
}

// The text from its fifth character on.
std::string fromFifthCharacter(const std::string& text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isUtf8ContinuationByte(text[i]) && ++characters == 5)
            return text.substr(i);
    return {};
}

} // namespace

int DeflectionLimitDenominator(const std::string& limitText)
{
    std::string number = fromFifthCharacter(limitText);
    // Read as the user's locale writes numbers: its decimal separator only.
    if (decimalSeparator() != '.' && number.find('.') != std::string::npos)
        raise(ErrNo::TypeMismatch);
    for (char& c : number)
        if (c == decimalSeparator())
            c = '.';
    double value = 0.0;
    if (!parseNumber(number, value))
        raise(ErrNo::TypeMismatch);
    const double rounded = roundHalfEven(value);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        raise(ErrNo::Overflow);
    return static_cast<int>(rounded);
}

std::optional<DeflectionShown> WriteCoefficientsAndDeflection(const ReportContext& context,
                                                              ReportSink& sink)
{
    writeCoefficients(context, sink);
    writeReactionsAndMass(context, sink);
    return writeDeflection(context, sink);
}

} // namespace pellidor
