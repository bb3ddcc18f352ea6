// Report part: the additional information behind the checks (slopes and
// lengths of the diagonals, effective lengths, slenderness and its limits),
// every value with five decimals.
#include "reportlines.h"

#include <array>

namespace pellidor {

using namespace reporttext;

namespace {

struct GroupWords {
    SectionGroup group;
    const char* member;  // "стержня ...": one member of the group
    const char* members; // "Гибкость ...": the group
    double LimitFlex::*tension;
};

// The tension limit of chords and support diagonals differs from that of
// the other members, as in the member checks.
constexpr std::array<GroupWords, kGroupCount> kGroupWords{{
    {SectionGroup::UpperChord, "верхнего пояса", "верхнего пояса", &LimitFlex::TensionChords},
    {SectionGroup::LowerChord, "нижнего пояса", "нижнего пояса", &LimitFlex::TensionChords},
    {SectionGroup::Diagonals, "раскоса", "раскосов", &LimitFlex::TensionOther},
    {SectionGroup::SupportDiagonals, "опорного раскоса", "опорных раскосов",
     &LimitFlex::TensionChords},
    {SectionGroup::Verticals, "стойки", "стойки", &LimitFlex::TensionOther},
}};

const GroupWords& wordsOf(SectionGroup group)
{
    for (const GroupWords& words : kGroupWords)
        if (words.group == group)
            return words;
    raise(ErrNo::InvalidCall);
}

void valueLine(ReportSink& sink, const std::string& label, double value, const char* tail)
{
    line(sink, label + fixed5(value) + tail);
}

void writeGeometry(const TrussResult& result, ReportSink& sink)
{
    line(sink, std::string(kCrLf) + "  ");
    line(sink, std::string(kCrLf) + "Дополнительная информация : ");
    line(sink, std::string(kCrLf) + "  ");
    valueLine(sink, "Угол наклона опорного раскоса : ", result.Alpha, " рад ");
    valueLine(sink, "Угол наклона раскосов : ", result.Beta, " рад ");
    valueLine(sink, "Длинна опорных раскосов : ", result.SupportDiagonalLength, " м ");
    valueLine(sink, "Длинна раскосов : ", result.DiagonalLength, " м ");
}

void writeEffectiveLengths(const GroupWords& words, const GroupCheck& check, ReportSink& sink)
{
    const std::string member = std::string("Длинна стержня ") + words.member;
    valueLine(sink, member + " в плоскости фермы : ", check.LefIn, "  ");
    valueLine(sink, member + " из плоскости фермы  : ", check.LefOut, "  ");
}

void writeSlenderness(const GroupWords& words, const GroupCheck& check, ReportSink& sink)
{
    const std::string flex = std::string("Гибкость ") + words.members;
    const std::string limit = std::string("Предельная гибкость ") + words.members;
    valueLine(sink, flex + " в плоскости фермы : ", check.FlexIn, "  ");
    valueLine(sink, flex + " из плоскости фермы : ", check.FlexOut, "  ");
    valueLine(sink, limit + " в плоскости фермы для случая сжатия : ", check.LimitIn.Compression,
              "  ");
    valueLine(sink, limit + " в плоскости фермы для случая растяжения : ",
              check.LimitIn.*words.tension, "  ");
    valueLine(sink, limit + " из плоскости фермы для случая сжатия : ", check.LimitOut.Compression,
              "  ");
    valueLine(sink, limit + " из плоскости фермы для случая растяжения : ",
              check.LimitOut.*words.tension, "  ");
}

} // namespace

void WriteAdditionalInformation(const ReportContext& context, ReportSink& sink)
{
    writeGeometry(context.Result, sink);
    if (!context.Checks.Succeeded) {
        // The effective lengths, slenderness and limits come from the member
        // checks; the zero record of a failed check would state them as 0.
        line(sink, kMemberChecksNotDone);
        return;
    }
    const bool verticals = hasVerticals(context.Input.TrussType);
    const auto reported = [verticals](SectionGroup group) {
        return group != SectionGroup::Verticals || verticals;
    };
    for (SectionGroup group : kCoefficientOrder)
        if (reported(group))
            writeEffectiveLengths(wordsOf(group), context.Checks[checkGroupOf(group)], sink);
    for (SectionGroup group : kSectionOrder)
        if (reported(group))
            writeSlenderness(wordsOf(group), context.Checks[checkGroupOf(group)], sink);
}

} // namespace pellidor
