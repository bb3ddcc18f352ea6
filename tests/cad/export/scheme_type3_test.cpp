// The force scheme and the geometry scheme of truss type 3, exported through
// the editor's command and read back with ezdxf, against a table of the
// truss's members written from its geometry.
#include "schemecheck.h"

namespace pellidor::cadtest {
namespace {

// Type 3: n equal upper panels, a lower node under the middle of each, no
// posts; diagonal k joins joint k and joint k + 1 counted from the left
// support alternately on the upper and the lower chord.
struct Type3 : FrameValues {
    const TrussResult& r;
    explicit Type3(const ReportCopies& c) : FrameValues(c), r(c.ReportResult) {}

    double up(int j) const { return j * d; }          // j = 0 .. n
    double lo(int j) const { return (j - 0.5) * d; }  // j = 1 .. n

    ExpectedMember diagonal(int k, double top) const
    {
        const bool support = k == 1 || k == 2 * n;
        const bool falling = k % 2 == 1; // from Up((k - 1) / 2) down to the right
        const int j = falling ? (k - 1) / 2 : k / 2;
        const double alpha = r.Alpha * kDeg;
        return {{up(j), top, 0},
                {falling ? lo(j + 1) : lo(j), top - H, 0},
                falling ? 360 - alpha : alpha,
                r.DiagonalForces[k - 1],
                support ? r.SupportDiagonalLength : r.DiagonalLength,
                support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals};
    }

    // Upper chord, the diagonals falling to the right (odd k), those rising
    // to the right (even k), lower chord.
    std::vector<ExpectedMember> members(double top) const
    {
        const double low = top - H;
        std::vector<ExpectedMember> m;
        for (int i = 1; i <= n; ++i)
            m.push_back({{up(i - 1), top, 0}, {up(i), top, 0}, 0, r.UpperChordForces[i - 1],
                         d / 1000, SectionGroup::UpperChord});
        for (int k = 1; k <= 2 * n; k += 2)
            m.push_back(diagonal(k, top));
        for (int k = 2; k <= 2 * n; k += 2)
            m.push_back(diagonal(k, top));
        for (int i = 1; i <= n - 1; ++i)
            m.push_back({{lo(i), low, 0}, {lo(i + 1), low, 0}, 0, r.LowerChordForces[i - 1],
                         d / 1000, SectionGroup::LowerChord});
        return m;
    }

    // The upper panels above the truss; below it half a panel, the lower
    // panels, half a panel and the span; the height at the right support.
    std::vector<ExpectedDimension> dimensions(double top) const
    {
        const double low = top - H;
        std::vector<ExpectedDimension> dims;
        const auto row = [&](const Point3& a, const Point3& b, double y) {
            dims.push_back({a, b, {(a.x + b.x) / 2, y, 0}, 0});
        };
        for (int i = 1; i <= n; ++i)
            row({up(i - 1), top, 0}, {up(i), top, 0}, top + 2.5 * h);
        row({0, top, 0}, {lo(1), low, 0}, low - 2.5 * h);
        for (int i = 1; i <= n - 1; ++i)
            row({lo(i), low, 0}, {lo(i + 1), low, 0}, low - 2.5 * h);
        row({lo(n), low, 0}, {up(n), top, 0}, low - 2.5 * h);
        dims.push_back({{0, top, 0}, {L, top, 0}, {L / 2, low - 5 * h, 0}, 0});
        dims.push_back({{L, top, 0}, {lo(n), low, 0}, {L + 2.5 * h, H / 2, 0}, 90});
        return dims;
    }

    std::vector<NodeLoad> loads() const
    {
        std::vector<NodeLoad> loads;
        for (int j = 0; j <= n; ++j)
            loads.push_back({{up(j), forceTop(), 0}, r.UpperNodeLoads[j]});
        for (int j = 1; j <= n; ++j)
            loads.push_back({{lo(j), forceTop() - H, 0}, r.LowerNodeLoads[j - 1]});
        return loads;
    }

    ExpectedDrawing drawing() const
    {
        ExpectedDrawing e;
        e.force = {members(forceTop()), dimensions(forceTop()), " Схема усилий",
                   {L / 2, forceTop() + 5 * h, 0}};
        e.geometry = {members(geometryTop()), dimensions(geometryTop()), " Геометрическая схема ",
                      {L / 2, geometryTop() + 5 * h, 0}};
        e.memberCount = 4 * n - 1;
        e.dimensionCount = 2 * n + 3;
        return e;
    }
};

class SchemeType3Test : public CadTest {};

TEST_F(SchemeType3Test, TheDefaultTrussAsTheNumbersGo)
{
    const ReportCopies copies = reportedTruss({3, 20, 1.5, 2, 10});
    const QJsonObject file = exportAll({copies}, folder.path(), messages).front();
    const auto lines = entitiesOf(file, "LINE");
    // After 10 upper-chord members and 20 diagonals, the lower chord: its
    // nodes at 1000, 3000 .. 19000 on y = 0.
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(pointOf(lines[30 + i]["start"]).x, 1000.0 + 2000 * i, 1e-6);
        EXPECT_NEAR(pointOf(lines[30 + i]["end"]).x, 3000.0 + 2000 * i, 1e-6);
        EXPECT_NEAR(pointOf(lines[30 + i]["start"]).y, 0.0, 1e-6);
    }
    // The support diagonals: the first falling one and the last rising one.
    EXPECT_NEAR(pointOf(lines[10]["end"]).x, 1000.0, 1e-6);
    EXPECT_NEAR(pointOf(lines[29]["start"]).x, 20000.0, 1e-6);
    EXPECT_NEAR(pointOf(lines[29]["end"]).x, 19000.0, 1e-6);
    // No verticals: nothing else stands upright in the force scheme but the
    // shafts of the two reaction arrows.
    int upright = 0;
    for (const auto& line : lines)
        upright += pointOf(line["start"]).x == pointOf(line["end"]).x;
    EXPECT_EQ(upright, 2);

    const auto dims = entitiesOf(file, "DIMENSION");
    EXPECT_NEAR(pointOf(dims[0]["defpoint"]).y, 1875.0, 1e-6) << "the upper row";
    EXPECT_NEAR(pointOf(dims[10]["defpoint3"]).x, 1000.0, 1e-6) << "half a panel";
    EXPECT_NEAR(dims[10]["measurement"].toDouble(), 1000.0, 1e-6);
    EXPECT_NEAR(dims[11]["measurement"].toDouble(), 2000.0, 1e-6);
    EXPECT_NEAR(dims[20]["measurement"].toDouble(), 1000.0, 1e-6) << "the last half panel";
    EXPECT_NEAR(pointOf(dims[20]["defpoint3"]).y, 1500.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[21]["defpoint"]).y, -750.0, 1e-6) << "the span";
    EXPECT_NEAR(pointOf(dims[22]["defpoint3"]).x, 19000.0, 1e-6) << "the height";
}

TEST_F(SchemeType3Test, SupportDiagonalsCarryTheirOwnSectionWhateverTheOthersAre)
{
    ReportCopies copies = reportedTruss({3, 20, 1.5, 2, 4});
    copies.ReportSections.SupportDiagonals.Paired = true;
    copies.ReportSections.Diagonals.Paired = false;
    copies.ReportSections.Verticals.Profile.Name = paddedName("anything at all");
    const QJsonObject file = exportAll({copies}, folder.path(), messages).front();
    const Type3 t(copies);
    checkDrawing(copies, t.drawing(), file);
    const auto texts = entitiesOf(file, "TEXT");
    int supportLabels = 0;
    for (const auto& text : texts) {
        const std::string s = text["text"].toString().toStdString();
        supportLabels += s == "2 * " + paddedName("L75x6");
        EXPECT_NE(s, paddedName("anything at all"));
    }
    EXPECT_EQ(supportLabels, 2);
}

} // namespace

ExpectedTruss expectedType3(const ReportCopies& copies)
{
    const Type3 t(copies);
    return {t.drawing(), t.members(t.forceTop()), t.loads(), t.forceTop()};
}

} // namespace pellidor::cadtest
