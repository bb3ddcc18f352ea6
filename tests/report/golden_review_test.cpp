// Review of the golden reports against an independent computation: loads,
// member forces, reactions, mass, section values, strength coefficients,
// slopes and lengths, and the deflection check, each read back from the
// golden text and compared with the independent truss model; and the
// number of insertions from the report's layout.
#include "independent_truss.h"
#include "reportfixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

using namespace pellidor;
using namespace pellidor::reporttest;
namespace ind = pellidor::independent;

namespace {

constexpr double kSpan = 20.0, kHeight = 1.5, kEndPanel = 2.0;
constexpr int kPanels = 10;
// The start-up section L25x16x3 as the catalogue's table lists it.
constexpr double kArea = 1.16, kJy = 0.7, kJz = 0.22;
constexpr double kRy = 240.0, kE = 210000.0, kYc = 0.9, kDensity = 7.85;

// The golden text split into lines, with the numbers of its locale.
class GoldenText {
public:
    GoldenText(const std::string& text, char decimal) : decimal_(decimal)
    {
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines_.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
    }

    // Index of the first line equal to `line` at or after `from`.
    std::size_t find(const std::string& line, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i] == line)
                return i;
        ADD_FAILURE() << "no line \"" << line << "\"";
        return lines_.size();
    }
    bool has(const std::string& line) const
    {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    double number(const std::string& text) const
    {
        std::string plain;
        for (char c : text)
            plain += c == decimal_ ? '.' : c;
        plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
        const std::string nbsp = "\u00A0";
        for (std::size_t p; (p = plain.find(nbsp)) != std::string::npos;)
            plain.erase(p, nbsp.size());
        double value = 0.0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        EXPECT_TRUE(error == std::errc() && end == plain.data() + plain.size())
            << "not a number: " << text;
        return value;
    }

    // The value after a label, up to the tail.
    double value(const std::string& label, const std::string& tail = "", std::size_t from = 0) const
    {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].rfind(label, 0) == 0) {
                std::string rest = lines_[i].substr(label.size());
                EXPECT_TRUE(rest.size() >= tail.size() &&
                            rest.compare(rest.size() - tail.size(), tail.size(), tail) == 0)
                    << lines_[i];
                return number(rest.substr(0, rest.size() - tail.size()));
            }
        ADD_FAILURE() << "no line \"" << label << "...\"";
        return NAN;
    }

    // The list of "<item><i> , <word> : <value> тонн " lines after a heading.
    std::vector<double> list(std::size_t heading, const std::string& item, const std::string& word,
                             int firstIndex) const
    {
        std::vector<double> values;
        const std::string separator = " , " + word + " : ";
        for (std::size_t i = heading + 1; i < lines_.size() && lines_[i].rfind(item, 0) == 0; ++i) {
            const std::string& l = lines_[i];
            const std::size_t sep = l.find(separator);
            EXPECT_EQ(l.substr(item.size(), sep - item.size()),
                      std::to_string(firstIndex + static_cast<int>(values.size())));
            const std::string tail = " тонн ";
            EXPECT_EQ(l.substr(l.size() - tail.size()), tail);
            values.push_back(number(
                l.substr(sep + separator.size(), l.size() - tail.size() - sep - separator.size())));
        }
        return values;
    }

    std::size_t count(const std::string& prefix, std::size_t from, std::size_t to) const
    {
        std::size_t n = 0;
        for (std::size_t i = from; i < to && i < lines_.size(); ++i)
            n += lines_[i].rfind(prefix, 0) == 0;
        return n;
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    char decimal_;
};

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " " << i + 1;
}

double maxAbs(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

double roundedToFourDecimals(double value)
{
    return std::round(value * 1e4) / 1e4;
}

// Load list lengths by truss type: upper nodes, upper panels, lower nodes,
// lower panels.
std::array<std::size_t, 4> loadListLengths(int type)
{
    const std::size_t n = kPanels;
    switch (type) {
    case 1: return {n + 1, n, n + 1, n};
    case 2: return {n + 1, n, n - 1, n - 2};
    case 3: return {n + 1, n, n, n - 1};
    default: return {n + 1, n, n / 2, n / 2 - 1};
    }
}

class GoldenReview : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReview, AgreesWithAnIndependentComputation)
{
    const GoldenCase& golden = GetParam();
    const std::string bytes = readGolden(golden);
    ASSERT_FALSE(bytes.empty()) << golden.file;
    const GoldenText text(bytes, golden.locale == Locale::Russian ? ',' : '.');
    const int type = golden.design.trussType;
    const bool verticals = type != 3;
    const ind::Truss truss = ind::build(type, kSpan, kHeight, kEndPanel, kPanels);

    // Mass of the single-angle members, and the own weight it spreads over
    // the panels of both chords.
    const double mass = kArea * ind::totalLength(truss) * kDensity / 1e4;
    EXPECT_NEAR(text.value("Теоретическая масса профильного проката фермы : "), mass, 1e-12);
    double chords = 0.0;
    for (int g : {ind::UpperChord, ind::LowerChord})
        for (const ind::Bar& bar : truss.groups[static_cast<std::size_t>(g)])
            chords += ind::length(truss, bar);
    const double q = golden.design.ownWeight ? roundedToFourDecimals(mass / chords) : 0.0;

    // Loads: 1 t/m on the upper panels, plus the own weight on every panel.
    const auto lengths = loadListLengths(type);
    const std::vector<double> Pup(lengths[0], 0.0), Qup(lengths[1], 1.0 + q);
    const std::vector<double> Pdwn(lengths[2], 0.0), Qdwn(lengths[3], q);
    const std::size_t loads = text.find("Загружения на ферму : ");
    expectNear(text.list(text.find("Загружения на узлы верхнего пояса с лева на право : ", loads),
                         " узел № ", "приложенное усилие", 0), Pup, "Pup");
    expectNear(text.list(text.find("Загружения на панели верхнего пояса с лева на право : ", loads),
                         " панель № ", "приложенное усилие", 0), Qup, "Qup");
    expectNear(text.list(text.find("Загружения на узлы нижнего пояса с лева на право : ", loads),
                         " узел № ", "приложенное усилие", 0), Pdwn, "Pdwn");
    expectNear(text.list(text.find("Загружения на панели нижнего пояса с лева на право : ", loads),
                         " панель № ", "приложенное усилие", 0), Qdwn, "Qdwn");

    // Member forces.
    const ind::Solution solved = ind::solve(truss, ind::nodeLoads(truss, Pup, Qup, Pdwn, Qdwn));
    const std::size_t forces = text.find("Усилия в стержнях : ");
    const auto forceList = [&](const char* heading) {
        return text.list(text.find(heading, forces), " Cтержень № ", "усилие", 1);
    };
    expectNear(forceList("Верхний пояс : "), solved.forces[ind::UpperChord], "upper chord");
    expectNear(forceList("Нижний пояс : "), solved.forces[ind::LowerChord], "lower chord");
    const std::size_t diagonals = text.find("Раскосы : ", forces);
    EXPECT_EQ(text.lines().at(diagonals + 1), "Примечание: Тут первый и последний раскосы - опорные");
    expectNear(text.list(diagonals + 1, " Cтержень № ", "усилие", 1), solved.forces[ind::Diagonals],
               "diagonals");
    if (verticals)
        expectNear(forceList("Стойки : "), solved.forces[ind::Verticals], "verticals");
    EXPECT_EQ(text.has("Стойки : "), verticals);

    // Reactions: 10 and 10 under the user's 1 t/m; with the own weight in
    // the loads the rows "with" the mass are the solved reactions.
    const ind::Solution user = ind::solve(
        truss, ind::nodeLoads(truss, Pup, std::vector<double>(lengths[1], 1.0), Pdwn,
                              std::vector<double>(lengths[3], 0.0)));
    EXPECT_NEAR(user.ra, 10.0, 1e-12);
    EXPECT_NEAR(user.rb, 10.0, 1e-12);
    EXPECT_NEAR(text.value("Реакция левой опоры фермы : "), user.ra, 1e-9);
    EXPECT_NEAR(text.value("Реакция правой опоры фермы : "), user.rb, 1e-9);
    const double withRa = golden.design.ownWeight ? solved.ra : user.ra + mass / 2;
    const double withRb = golden.design.ownWeight ? solved.rb : user.rb + mass / 2;
    EXPECT_NEAR(text.value("Реакция левой опоры фермы с учетом масы фермы : "), withRa, 1e-9);
    EXPECT_NEAR(text.value("Реакция правой опоры фермы с учетом масы фермы : "), withRb, 1e-9);

    // Sections: the catalogue's values of a single angle, in every block.
    const std::size_t groups = verticals ? 5 : 4;
    const std::size_t sections = text.find("Cечение стержней фермы : ");
    EXPECT_EQ(text.count("Площадь сечения : ", sections, loads), groups);
    const struct {
        const char* label;
        const char* unit;
        double value;
    } sectionValues[] = {{"Площадь сечения : ", " cм^2", kArea},
                         {"Момент инерции относительно горизонтальной оси : ", " cм^4", kJy},
                         {"Момент инерции относительно вертикальной оси : ", " cм^4", kJz}};
    for (std::size_t i = sections; i < loads; ++i)
        for (const auto& v : sectionValues)
            if (text.lines()[i].rfind(v.label, 0) == 0) {
                EXPECT_NEAR(text.value(v.label, v.unit, i), v.value, 1e-12);
            }

    // Strength: the largest absolute force of the group over A·Ry·Yc; the
    // diagonals without the two support diagonals, which count with all.
    const std::vector<double>& all = solved.forces[ind::Diagonals];
    const std::vector<double> inner(all.begin() + 1, all.end() - 1);
    const auto strength = [&](const char* heading, const std::vector<double>& list) {
        const std::size_t at = text.find(heading, text.find("Коэффициенты использования : "));
        EXPECT_NEAR(text.value("Прочность : ", "", at), maxAbs(list) * 98.1 / (kArea * kRy * kYc),
                    1e-9)
            << heading;
    };
    strength("*** Верхний пояс : ", solved.forces[ind::UpperChord]);
    strength("*** Нижний пояс : ", solved.forces[ind::LowerChord]);
    strength("*** Опорные раскосы : ", all);
    strength("*** Раскосы : ", inner);
    if (verticals)
        strength("*** Cтойки : ", solved.forces[ind::Verticals]);

    // Slopes and lengths of the support and the inner diagonals.
    const ind::Bar& support = truss.groups[ind::Diagonals].front();
    const ind::Bar& regular = truss.groups[ind::Diagonals][1];
    const auto slope = [&](const ind::Bar& bar) {
        const ind::Point& a = truss.nodes[static_cast<std::size_t>(bar.a)];
        const ind::Point& b = truss.nodes[static_cast<std::size_t>(bar.b)];
        return std::atan(std::fabs(b.y - a.y) / std::fabs(b.x - a.x));
    };
    EXPECT_NEAR(text.value("Угол наклона опорного раскоса : ", " рад "), slope(support), 5e-6);
    EXPECT_NEAR(text.value("Угол наклона раскосов : ", " рад "), verticals ? slope(regular) : 0.0,
                5e-6);
    EXPECT_NEAR(text.value("Длинна опорных раскосов : ", " м "), ind::length(truss, support), 5e-6);
    EXPECT_NEAR(text.value("Длинна раскосов : ", " м "), ind::length(truss, regular), 5e-6);

    // Deflection of the chosen chord by virtual work, against 20 m / 120.
    const std::vector<int>& chord =
        golden.design.byUpperChord ? truss.upperNodes : truss.lowerNodes;
    const double f = ind::maxDeflection(truss, solved, chord, [](auto...) { return kArea; }, kE);
    const double allowed = kSpan / 120;
    const bool exceeded = f > allowed;
    EXPECT_EQ(text.has("Не выполнено условие жесткости !!! "), exceeded);
    EXPECT_NEAR(text.value(exceeded ? "Максимальный прогиб фермы : " : "Максимальный прогиб : ", " м "),
                f, 5.01e-6);
    EXPECT_NEAR(text.value("Допустимый прогиб фермы : ", " м "), allowed, 5e-6);

    // Insertions: design input 19 (both bracing rows and the two deflection
    // rows); sections 1 + 7 per group; loads 1 + 4 lists of two and the
    // dynamic-load line, then 3 headings and a force list of two per group
    // but the support diagonals, and the note; coefficients 1 + heading and
    // lines per group + 6 reactions rows + 3 or 4 deflection texts;
    // additional information 7 + 8 per group. Between the coefficients
    // heading and the reactions stand an empty line and a heading per group,
    // their coefficient lines and the empty line before the reactions.
    const std::size_t coefficients = text.find("Коэффициенты использования : ");
    const std::size_t reactions = text.find("Реакции опор, масса фермы : ");
    const std::size_t coefficientLines = reactions - coefficients - 2 - 2 * groups;
    const std::size_t expected = 19 + (1 + 7 * groups) + (10 + 3 + 2 * (groups - 1) + 1) +
                                 (1 + groups + coefficientLines + 6 + (exceeded ? 4 : 3)) +
                                 (7 + 8 * groups);
    EXPECT_EQ(static_cast<std::size_t>(golden.inserts), expected);
}

// The default truss of type 1, panels of 2 m and 1.5 m high: every diagonal
// 2.5 m long at atan(1.5 / 2) = 0.64350 rad, and the load shared evenly by
// the two supports.
TEST(GoldenReview, DefaultTrussOfTypeOneHasTheDiagonalsOfItsPanelsAndEvenReactions)
{
    const GoldenCase& golden = goldenCases().front();
    ASSERT_EQ(golden.design.trussType, 1);
    const GoldenText text(readGolden(golden), ',');
    for (const char* line :
         {"Угол наклона опорного раскоса : 0,64350 рад ", "Угол наклона раскосов : 0,64350 рад ",
          "Длинна опорных раскосов : 2,50000 м ", "Длинна раскосов : 2,50000 м ",
          "Реакция левой опоры фермы : 10", "Реакция правой опоры фермы : 10"})
        EXPECT_TRUE(text.has(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(DefaultTruss, GoldenReview, testing::ValuesIn(goldenCases()),
                         goldenCaseName);

} // namespace
