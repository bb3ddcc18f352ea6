// Report part: the section of every member group (family, size, layout, gap
// of paired profiles, area and second moments as the checks used them).
#include "reportlines.h"

#include <array>

namespace pellidor {

using namespace reporttext;

namespace {

// The block heading of each group, indexed by SectionGroup.
constexpr std::array<const char*, kGroupCount> kHeadings{
    "Верхний пояс : ", "Нижний пояс : ", "Раскосы : ", "Опорные раскосы : ", "Стойки : "};

const char* headingOf(SectionGroup group)
{
    return kHeadings[static_cast<std::size_t>(group)];
}

// The layout line by SectKind 1..11.
constexpr std::array<const char*, kSectKindCount> kLayoutTexts{
    "Компоновка сечения - уголок одиночный ",
    "Компоновка сечения - уголок спаренный в тавровое сечение ",
    "Компоновка сечения - уголок спаренный в тавровое сечение ",
    "Компоновка сечения - уголок спаренный в крестообразное сечение ",
    "Компоновка сечения - швеллер прокатный ",
    "Компоновка сечения - двутавр прокатный ",
    "Компоновка сечения - тавр прокатный ",
    "Компоновка сечения - Швеллер спаренный в двутавр ",
    "Компоновка сечения - труба прямоугольная ",
    "Компоновка сечения - труба прямоугольная ",
    "Компоновка сечения - труба круглая ",
};

constexpr std::size_t kProfileNameWidth = 15;
constexpr std::size_t kProfileTypeWidth = 50;

// A catalogue text as its fixed-width field holds it: exactly `width`
// characters, blank-filled.
std::string fixedWidth(const std::string& text, std::size_t width)
{
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUtf8ContinuationByte(text[i]) && ++characters > width)
            break;
        out += text[i];
    }
    if (characters < width)
        out.append(width - characters, ' ');
    return out;
}

void writeBlock(SectionGroup group, const MemberSection& section, const GroupCheck& check,
                ReportSink& sink)
{
    line(sink, headingOf(group));
    line(sink, "Тип металлопроката " + fixedWidth(section.Profile.Type, kProfileTypeWidth));
    line(sink, "Типоразмер металлопроката " + fixedWidth(section.Profile.Name, kProfileNameWidth));
    if (section.SectKind >= 1 && section.SectKind <= kSectKindCount) {
        line(sink, kLayoutTexts[static_cast<std::size_t>(section.SectKind - 1)]);
        if (isPairedLayout(section.SectKind))
            line(sink, "Расстояние между спаренными профелями : " + num(section.Gap) + "мм");
    }
    line(sink, "Площадь сечения : " + num(check.Section.A) + " cм^2");
    line(sink, "Момент инерции относительно горизонтальной оси : " + num(check.Section.JIn) +
                   " cм^4");
    line(sink, "Момент инерции относительно вертикальной оси : " + num(check.Section.JOut) +
                   " cм^4");
}

} // namespace

void WriteMemberSections(const ReportContext& context, ReportSink& sink)
{
    line(sink, std::string(kCrLf) + "Cечение стержней фермы : ");
    const bool verticals = hasVerticals(context.Input.TrussType);
    for (SectionGroup group : kSectionOrder)
        if (group != SectionGroup::Verticals || verticals)
            writeBlock(group, context.Sections[group], context.Checks[checkGroupOf(group)], sink);
}

} // namespace pellidor
