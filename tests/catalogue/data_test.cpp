// Checks the profile source tables of angles, T-sections and tubes: row counts, first and
// last sizes, names, positive section values, and tube values recomputed from the dimensions
// (exactly where the table computes them, within the standard's own rounding where it takes
// the standard's printed values).
#include "profiletables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = pellidor::ProfileRecord;
using pellidor::test::readProfileTable;

enum class Shape { EqualAngle, Tee, SquareTube, RectTube };
enum class Corners { Bent, Rolled, Sharp, NotATube };

// The rows of a table that hold a standard's printed values: its first `leading` rows, its
// last `trailing` rows and the rows named in `others`; and how far the printed values may
// lie from the exact section of their dimensions (shares of the exact value).
struct Printed {
    int leading = 0;
    int trailing = 0;
    std::vector<std::string> others;
    double area = 0, moment = 0, modulus = 0;
};

// The TU tables print sharp-cornered values to 4 digits; GOST 8645-68 prints 3 digits, and
// its minor moments of thick narrow tubes lie up to 3.9 % below the exact section.
const Printed kTuSquare{26, 0, {}, 0.005, 0.005, 0.005};
const Printed kTuRect{19, 0, {}, 0.005, 0.005, 0.005};
const Printed kGost8645{42, 17, {"Тр40x15x2.5", "Тр120x40x7"}, 0.005, 0.04, 0.03};

struct Family {
    int number;
    int count;
    const char* first;
    const char* last;
    Shape shape;
    Corners corners;
    bool massPerCentimetre;
    const Printed* printed = nullptr;
};

const Family kFamilies[] = {
    {2, 121, "L20x3", "L250x35", Shape::EqualAngle, Corners::NotATube, true},
    {8, 14, "10KT1", "20KT2", Shape::Tee, Corners::NotATube, true},
    {9, 19, "13ШТ1", "30ШТ4", Shape::Tee, Corners::NotATube, true},
    {12, 59, "Тр50x2", "Тр300x14", Shape::SquareTube, Corners::Bent, true},
    {13, 73, "Тр60x40x2", "Тр400x200x14", Shape::RectTube, Corners::Bent, true},
    {17, 52, "Тр63x3", "Тр200x8", Shape::SquareTube, Corners::Bent, false},
    {18, 26, "Тр80x3", "Тр180x8", Shape::SquareTube, Corners::Sharp, false, &kTuSquare},
    {19, 84, "Тр63x32x2", "Тр250x180x8", Shape::RectTube, Corners::Bent, false},
    {20, 39, "Тр100x60x3", "Тр200x160x8", Shape::RectTube, Corners::Sharp, false, &kTuRect},
    {21, 96, "Тр10x1", "Тр180x14", Shape::SquareTube, Corners::Rolled, false},
    {22, 248, "Тр15x10x1", "Тр230x100x8", Shape::RectTube, Corners::Rolled, false, &kGost8645},
};

void PrintTo(const Family& f, std::ostream* os)
{
    *os << "table " << f.number;
}

constexpr double kSteelKgPerMetrePerCm2 = 0.785;

// A dimension as the names write it ("4.5"), whatever the C library's locale.
std::string dimension(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// Characters of a UTF-8 text (the catalogue file holds each in one byte).
std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// A profile name of a prefix and its dimensions joined by "x".
std::string profileName(const std::string& prefix, std::initializer_list<double> dimensions)
{
    std::string name = prefix;
    for (const double value : dimensions) {
        if (name.size() > prefix.size())
            name += 'x';
        name += dimension(value);
    }
    return name;
}

std::string expectedName(const Row& r, Shape shape)
{
    switch (shape) {
    case Shape::EqualAngle: return profileName("L", {r.B, r.t});
    case Shape::SquareTube: return profileName("Тр", {r.H, r.t});
    case Shape::RectTube: return profileName("Тр", {r.H, r.B, r.t});
    case Shape::Tee: break;
    }
    return r.Name; // T names carry the parent beam's number, checked by pattern
}

// Half width of a rectangle (width x height, corners rounded to radius) at distance y
// from its middle; 0 outside it.
double halfWidth(double width, double height, double radius, double y)
{
    const double ay = std::abs(y);
    if (ay >= height / 2)
        return 0;
    const double straight = height / 2 - radius;
    if (ay <= straight)
        return width / 2;
    const double dy = ay - straight;
    return width / 2 - radius + std::sqrt(std::max(0.0, radius * radius - dy * dy));
}

struct TubeSection {
    double area, jStrong, jWeak; // mm2, mm4 (strong: about the axis parallel to the width)
};

// Strip integration over the height: independent of the closed formulas the tables were
// made with, so a slip in either shows.
TubeSection integrateTube(double width, double height, double wall, double rIn, double rOut)
{
    const int strips = 200000;
    const double step = height / strips;
    TubeSection sum{0, 0, 0};
    for (int i = 0; i < strips; ++i) {
        const double y = -height / 2 + (i + 0.5) * step;
        const double outer = halfWidth(width, height, rOut, y);
        const double inner = halfWidth(width - 2 * wall, height - 2 * wall, rIn, y);
        const double w = 2 * (outer - inner);
        sum.area += w * step;
        sum.jStrong += y * y * w * step;
        sum.jWeak += 2.0 / 3.0 * (outer * outer * outer - inner * inner * inner) * step;
    }
    return sum;
}

void expectNear(double actual, double expected, double relative, const std::string& what)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * relative) << what;
}

void expectCorners(const Row& r, Corners corners)
{
    double rIn = 0, rOut = 0;
    switch (corners) {
    case Corners::Bent:
        rIn = r.t <= 6 ? r.t : (r.t <= 10 ? 1.5 * r.t : 2 * r.t);
        rOut = rIn + r.t;
        break;
    case Corners::Rolled:
        rIn = 0.5 * r.t;
        rOut = 1.5 * r.t;
        break;
    case Corners::Sharp:
    case Corners::NotATube: break;
    }
    EXPECT_DOUBLE_EQ(r.r1, rIn) << r.Name;
    EXPECT_DOUBLE_EQ(r.r2, rOut) << r.Name;
}

bool isPrinted(const Family& f, int index, int count, const std::string& name)
{
    if (!f.printed)
        return false;
    const Printed& p = *f.printed;
    return index < p.leading || index >= count - p.trailing ||
           std::find(p.others.begin(), p.others.end(), name) != p.others.end();
}

void checkTube(const Row& r, const Family& f, bool printed)
{
    EXPECT_EQ(r.t, r.s) << r.Name;
    EXPECT_EQ(r.y0, 0) << r.Name;
    EXPECT_EQ(r.z0, 0) << r.Name;
    if (f.shape == Shape::SquareTube)
        EXPECT_EQ(r.B, r.H) << r.Name;
    else
        EXPECT_LT(r.B, r.H) << r.Name;
    expectCorners(r, f.corners);
    const TubeSection g = integrateTube(r.B, r.H, r.t, r.r1, r.r2);
    const double jStrong = g.jStrong / 1e4, jWeak = g.jWeak / 1e4;
    const double exact = 2e-4; // computed values hold five significant digits
    const Printed* p = printed ? f.printed : nullptr;
    expectNear(r.A, g.area / 100, p ? p->area : exact, r.Name + " A");
    expectNear(r.Jy, jStrong, p ? p->moment : exact, r.Name + " Jy");
    expectNear(r.Jz, jWeak, p ? p->moment : exact, r.Name + " Jz");
    // A printed modulus and mass follow the printed moment and area.
    expectNear(r.Wy, (p ? r.Jy : jStrong) / (r.H / 20), p ? p->modulus : exact, r.Name + " Wy");
    expectNear(r.Wz, (p ? r.Jz : jWeak) / (r.B / 20), p ? p->modulus : exact, r.Name + " Wz");
    const double area = p ? r.A : g.area / 100;
    const double mass = area * kSteelKgPerMetrePerCm2 / (f.massPerCentimetre ? 100 : 1);
    expectNear(r.P, mass, p ? 0.005 : exact, r.Name + " P");
}

void checkAngle(const Row& r)
{
    EXPECT_EQ(r.B, r.H) << r.Name;
    EXPECT_EQ(r.t, r.s) << r.Name;
    EXPECT_EQ(r.Jy, r.Jz) << r.Name;
    EXPECT_EQ(r.y0, r.z0) << r.Name;
    EXPECT_EQ(r.Wy, r.Wz) << r.Name;
    // Two legs less their overlap, plus the root fillet, less the two rounded toes.
    const double corner = 1 - std::numbers::pi / 4;
    const double area = r.t * (2 * r.B - r.t) + corner * (r.r1 * r.r1 - 2 * r.r2 * r.r2);
    expectNear(r.A, area / 100, 0.005, r.Name + " A");
    EXPECT_GT(r.z0, r.t / 2) << r.Name;
    EXPECT_LT(r.z0, r.B / 2) << r.Name;
    expectNear(r.Wy, r.Jy / ((r.B - r.z0) / 10), 1e-3, r.Name + " W");
    expectNear(r.P, r.A * kSteelKgPerMetrePerCm2 / 100, 0.005, r.Name + " P");
}

void checkTee(const Row& r)
{
    const double corner = 1 - std::numbers::pi / 4;
    const double area = r.B * r.t + r.s * (r.H - r.t) + 2 * corner * r.r1 * r.r1;
    expectNear(r.A, area / 100, 2e-4, r.Name + " A");
    EXPECT_EQ(r.y0, 0) << r.Name;
    EXPECT_GT(r.z0, r.t / 2) << r.Name;
    EXPECT_LT(r.z0, r.H / 2) << r.Name;
    // The flange alone about the web's axis bounds Jz from below, the solid b x H box from above.
    EXPECT_GT(r.Jz, r.t * r.B * r.B * r.B / 12 / 1e4) << r.Name;
    EXPECT_LT(r.Jz, r.H * r.B * r.B * r.B / 12 / 1e4) << r.Name;
    expectNear(r.Wz, r.Jz / (r.B / 20), 2e-4, r.Name + " Wz");
    expectNear(r.Wy, r.Jy / ((r.H - r.z0) / 10), 2e-4, r.Name + " Wy");
    expectNear(r.P, r.A * kSteelKgPerMetrePerCm2 / 100, 2e-4, r.Name + " P");
}

class ProfileTable : public testing::TestWithParam<Family> {};

TEST_P(ProfileTable, HoldsTheFamilysSizesInOrder)
{
    const Family& f = GetParam();
    const std::vector<Row> rows = readProfileTable(f.number);
    ASSERT_EQ(static_cast<int>(rows.size()), f.count);
    EXPECT_EQ(rows.front().Name, f.first);
    EXPECT_EQ(rows.back().Name, f.last);
    std::set<std::string> names;
    for (const Row& r : rows)
        EXPECT_TRUE(names.insert(r.Name).second) << "repeated " << r.Name;
}

TEST_P(ProfileTable, NamesFollowTheDimensions)
{
    const Family& f = GetParam();
    const std::regex tee(f.number == 8 ? R"(^\d+(\.\d)?KT\d$)" : R"(^\d+(\.\d)?ШТ\d$)");
    for (const Row& r : readProfileTable(f.number)) {
        EXPECT_LE(characters(r.Name), 15u) << r.Name;
        if (f.shape == Shape::Tee)
            EXPECT_TRUE(std::regex_match(r.Name, tee)) << r.Name;
        else
            EXPECT_EQ(r.Name, expectedName(r, f.shape));
    }
}

TEST_P(ProfileTable, SectionValuesArePositiveAndConsistent)
{
    const Family& f = GetParam();
    const std::vector<Row> rows = readProfileTable(f.number);
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        for (double v : {r.B, r.H, r.t, r.s, r.A, r.Jy, r.Jz, r.P, r.Wy, r.Wz})
            EXPECT_GT(v, 0) << r.Name;
        switch (f.shape) {
        case Shape::EqualAngle: checkAngle(r); break;
        case Shape::Tee: checkTee(r); break;
        case Shape::SquareTube:
        case Shape::RectTube: checkTube(r, f, isPrinted(f, i, count, r.Name)); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ProfileTable, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& info) {
                             return "Family" + std::to_string(info.param.number);
                         });

} // namespace
