// The member-sections part: layout and gap lines by layout code, catalogue
// texts at their full width, and every block from its own group's records.
#include "designfixtures.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

using namespace pellidor;
using namespace pellidor::reporttest;

namespace {

// Runs only WriteMemberSections on the context and returns the lines it wrote, so each test here
// sees that part alone and its indices count from that part's first line.
std::vector<std::string> sectionLines(const ReportContext& context)
{
    return writtenBy(WriteMemberSections, context).lines();
}

// Gives the position of the first line equal to `line`. When there is none, it records a non-fatal
// failure and returns lines.size().
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line)
{
    const auto it = std::find(lines.begin(), lines.end(), line);
    EXPECT_NE(it, lines.end()) << line;
    return static_cast<std::size_t>(it - lines.begin());
}

// One row per SectKind code: the layout line expected after the size line, and whether the gap
// line follows it.
struct LayoutCase {
    int sectKind;
    const char* layoutLine; // nullptr: none
    bool gapLine;
};

TEST(MemberSections, LayoutAndGapLinesByLayoutCode)
{
    // Codes 2, 3, 4 and 8 expect the gap line, and 9 and 10 expect the same layout text. Codes 0
    // and 12, outside 1 to 11, expect neither line, so the area line comes straight after the size
    // line.
    const LayoutCase cases[] = {
        {1, "Компоновка сечения - уголок одиночный ", false},
        {2, "Компоновка сечения - уголок спаренный в тавровое сечение ", true},
        {3, "Компоновка сечения - уголок спаренный в тавровое сечение ", true},
        {4, "Компоновка сечения - уголок спаренный в крестообразное сечение ", true},
        {5, "Компоновка сечения - швеллер прокатный ", false},
        {6, "Компоновка сечения - двутавр прокатный ", false},
        {7, "Компоновка сечения - тавр прокатный ", false},
        {8, "Компоновка сечения - Швеллер спаренный в двутавр ", true},
        {9, "Компоновка сечения - труба прямоугольная ", false},
        {10, "Компоновка сечения - труба прямоугольная ", false},
        {11, "Компоновка сечения - труба круглая ", false},
        {0, nullptr, false},
        {12, nullptr, false},
    };
    ReportContext context = defaultReportContext({});
    for (const LayoutCase& c : cases) {
        // Only the upper chord changes and the same context is reused, so each row overwrites the
        // code, gap and pairing left by the row before.
        context.Sections.UpperChord.SectKind = c.sectKind;
        context.Sections.UpperChord.Gap = 0.0;
        context.Sections.UpperChord.Paired = false; // the layout code alone decides
        const std::vector<std::string> lines = sectionLines(context);
        // Index 2 is the upper-chord heading, so its block begins at index 3 with the type line.
        ASSERT_EQ(lines[2], "Верхний пояс : ");
        // The padding is counted in characters, not UTF-8 bytes. The 39-character catalogue type
        // plus 11 spaces fills a field of 50, and the 8-character size plus 7 spaces fills a field
        // of 15.
        std::vector<std::string> expected{
            "Тип металлопроката Уголок неравнополочный по ГОСТ 8510-86*" + std::string(11, ' '),
            "Типоразмер металлопроката L25x16x3       "};
        if (c.layoutLine)
            expected.push_back(c.layoutLine);
        if (c.gapLine)
            expected.push_back("Расстояние между спаренными профелями : 0мм");
        // The area is the check's, of the single angle the analysis ran with.
        expected.push_back("Площадь сечения : 1,16 cм^2");
        // Exactly as many lines as expected are taken from index 3, so a missing or extra layout
        // or gap line shifts the area line and fails the comparison.
        const std::vector<std::string> block(lines.begin() + 3,
                                             lines.begin() + 3 + static_cast<long>(expected.size()));
        EXPECT_EQ(block, expected) << c.sectKind;
    }
}

// Every group is set, so the diagonals block shows the paired layout. It reads heading, type,
// size, layout, gap (+4) and area (+5), and the area is doubled from the single angle's 1.16.
TEST(MemberSections, PairedLayoutShowsTheGapAndTheChecksDoubleArea)
{
    SectionSet sections = defaultSections();
    for (SectionGroup group : kSectionOrder) {
        sections[group].SectKind = AnglesTeeLongLegInPlane;
        sections[group].Paired = true;
        sections[group].Gap = 12.5;
    }
    const std::vector<std::string> lines = sectionLines(defaultReportContext({}, sections));
    const std::size_t block = indexOf(lines, "Раскосы : ");
    EXPECT_EQ(lines[block + 4], "Расстояние между спаренными профелями : 12,5мм");
    EXPECT_EQ(lines[block + 5], "Площадь сечения : 2,32 cм^2"); // 2 × 1.16
}

// Worked widths: "Уголок" has 6 characters plus 44 spaces, which makes 50. "L50x5" has 5
// characters plus 10 spaces, which makes 15. These match the fields filled in the layout test.
TEST(MemberSections, CatalogueTextsAtTheirFieldWidth)
{
    ReportContext context = defaultReportContext({});
    context.Sections.UpperChord.Profile.Name = "L50x5";
    context.Sections.UpperChord.Profile.Type = "Уголок";
    const std::vector<std::string> lines = sectionLines(context);
    EXPECT_EQ(lines[3], "Тип металлопроката Уголок" + std::string(44, ' '));
    EXPECT_EQ(lines[4], "Типоразмер металлопроката L50x5" + std::string(10, ' '));
}

// distinctChecks gives check k the values 10k, 20k and 30k. The check order (upper, lower,
// verticals, diagonals, support diagonals) differs from the report's section order, where the
// verticals block comes last, so a block reading its neighbour's check shows the wrong digit.
TEST(MemberSections, EveryBlockFromItsOwnGroupsCheckValuesInSectionOrder)
{
    ReportContext context = defaultReportContext({});
    context.Checks = distinctChecks();
    const std::vector<std::string> lines = sectionLines(context);
    // Heading and the check block (check order index) of each section block.
    const std::pair<const char*, int> blocks[] = {{"Верхний пояс : ", 0},
                                                  {"Нижний пояс : ", 1},
                                                  {"Раскосы : ", 3},
                                                  {"Опорные раскосы : ", 4},
                                                  {"Стойки : ", 2}};
    std::size_t previous = 0;
    for (const auto& [heading, check] : blocks) {
        const std::size_t at = indexOf(lines, heading);
        EXPECT_GT(at, previous) << heading;
        previous = at;
        const std::string k = std::to_string(check);
        EXPECT_EQ(lines[at + 4], "Площадь сечения : 10" + k + " cм^2");
        EXPECT_EQ(lines[at + 5], "Момент инерции относительно горизонтальной оси : 20" + k + " cм^4");
        EXPECT_EQ(lines[at + 6], "Момент инерции относительно вертикальной оси : 30" + k + " cм^4");
    }
}

TEST(MemberSections, DiagonalsAndVerticalsOfOtherSizesShowTheirOwnSections)
{
    SectionSet sections = defaultSections();
    // Worked moments of inertia: 5 × 1.55² = 12.0125 and 16.2 × 2.79² = 16.2 × 7.7841 = 126.10242.
    // The support diagonals keep the default L25x16x3 with its unequal 0.7 and 0.22.
    sections.Diagonals.Profile = fixtures::angle(5.0);  // A 5, J 5 × 1.55²
    sections.Verticals.Profile = fixtures::angle(9.0);  // A 16.2, J 16.2 × 2.79²
    const std::vector<std::string> lines = sectionLines(defaultReportContext({}, sections));
    const struct {
        const char* heading;
        std::vector<std::string> block; // the size, the layout and the three values
    } cases[] = {
        {"Раскосы : ",
         {"Типоразмер металлопроката L50x5          ",
          "Компоновка сечения - уголок одиночный ", "Площадь сечения : 5 cм^2",
          "Момент инерции относительно горизонтальной оси : 12,0125 cм^4",
          "Момент инерции относительно вертикальной оси : 12,0125 cм^4"}},
        {"Стойки : ",
         {"Типоразмер металлопроката L90x9          ",
          "Компоновка сечения - уголок одиночный ", "Площадь сечения : 16,2 cм^2",
          "Момент инерции относительно горизонтальной оси : 126,10242 cм^4",
          "Момент инерции относительно вертикальной оси : 126,10242 cм^4"}},
        {"Опорные раскосы : ",
         {"Типоразмер металлопроката L25x16x3       ",
          "Компоновка сечения - уголок одиночный ", "Площадь сечения : 1,16 cм^2",
          "Момент инерции относительно горизонтальной оси : 0,7 cм^4",
          "Момент инерции относительно вертикальной оси : 0,22 cм^4"}},
    };
    for (const auto& c : cases) {
        const std::size_t at = indexOf(lines, c.heading);
        // The slice from at + 2 (the size line) to at + 7 (after the second inertia line) must lie
        // inside the lines, so the assertion stops the test before the iterators pass the end.
        ASSERT_LE(at + 7, lines.size()) << c.heading;
        // A single angle: the checks use the profile's own values.
        const std::vector<std::string> block(lines.begin() + static_cast<long>(at) + 2,
                                             lines.begin() + static_cast<long>(at) + 7);
        EXPECT_EQ(block, c.block) << c.heading;
    }
}

// One context serves every type, and only TrussType changes. Type 3 loses the verticals heading,
// and its 29 inserts against 36 mean the verticals block costs 7 inserts.
TEST(MemberSections, VerticalsLeftOutOnlyForTypeThree)
{
    ReportContext context = defaultReportContext({});
    for (int type : {1, 2, 3, 4, 5, 10}) {
        context.Input.TrussType = type;
        const RecordingReportSink sink = writtenBy(WriteMemberSections, context);
        const std::vector<std::string> lines = sink.lines();
        const bool verticals = std::find(lines.begin(), lines.end(), "Стойки : ") != lines.end();
        EXPECT_EQ(verticals, type != 3) << type;
        EXPECT_EQ(sink.inserts.size(), type == 3 ? 29u : 36u) << type;
    }
}

} // namespace
