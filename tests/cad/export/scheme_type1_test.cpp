// The force scheme and the geometry scheme of truss type 1, exported through
// the editor's command and read back from the DXF file with ezdxf, against an
// independent table of the truss's members.
#include "schemecheck.h"

#include <algorithm>

namespace pellidor::cadtest {
namespace {

// Type 1 for even n: both chords over the whole span, upper and lower nodes
// at x = 0, a0, a0 + d, ..., 2 a0 + (n - 2) d, a post at each; members as the
// truss has them, group by group, left to right.
struct Type1 : FrameValues {
    const TrussResult& r;
    explicit Type1(const ReportCopies& c) : FrameValues(c), r(c.ReportResult) {}

    double node(int k) const { return k == 0 ? 0 : k == n ? 2 * a0 + (n - 2) * d : a0 + (k - 1) * d; }

    std::vector<ExpectedMember> members(double top) const
    {
        std::vector<ExpectedMember> m;
        const double low = top - H;
        for (int i = 1; i <= n; ++i)
            m.push_back({{node(i - 1), top, 0}, {node(i), top, 0}, 0, r.UpperChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::UpperChord});
        for (int i = 1; i <= n; ++i) {
            const bool support = i == 1 || i == n;
            const bool falling = i <= n / 2;
            const double slope = (support ? r.Alpha : r.Beta) * kDeg;
            m.push_back({{falling ? node(i - 1) : node(i), top, 0},
                         {falling ? node(i) : node(i - 1), low, 0},
                         falling ? 360 - slope : slope, r.DiagonalForces[i - 1],
                         support ? r.SupportDiagonalLength : r.DiagonalLength,
                         support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals});
        }
        for (int i = 1; i <= n + 1; ++i)
            m.push_back({{node(i - 1), top, 0}, {node(i - 1), low, 0}, 90, r.VerticalForces[i - 1],
                         H / 1000, SectionGroup::Verticals});
        for (int i = 1; i <= n; ++i)
            m.push_back({{node(i - 1), low, 0}, {node(i), low, 0}, 0, r.LowerChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::LowerChord});
        return m;
    }

    // The panel row under the lower chord, the span under it, the height.
    std::vector<ExpectedDimension> dimensions(double top) const
    {
        std::vector<ExpectedDimension> dims;
        const double low = top - H;
        for (int i = 1; i <= n; ++i)
            dims.push_back({{node(i - 1), low, 0}, {node(i), low, 0},
                            {(node(i - 1) + node(i)) / 2, low - 2.5 * h, 0}, 0});
        dims.push_back({{0, low, 0}, {L, low, 0}, {L / 2, low - 5 * h, 0}, 0});
        dims.push_back({{L, top, 0}, {L, low, 0}, {L + 2.5 * h, H / 2, 0}, 90});
        return dims;
    }

    std::vector<NodeLoad> loads() const
    {
        std::vector<NodeLoad> loads;
        for (int k = 0; k <= n; ++k) {
            loads.push_back({{node(k), forceTop(), 0}, r.UpperNodeLoads[k]});
            loads.push_back({{node(k), forceTop() - H, 0}, r.LowerNodeLoads[k]});
        }
        return loads;
    }

    ExpectedDrawing drawing() const
    {
        ExpectedDrawing e;
        e.force = {members(forceTop()), dimensions(forceTop()), " Схема усилий",
                   {L / 2, forceTop() + 5 * h, 0}};
        e.geometry = {members(geometryTop()), dimensions(geometryTop()),
                      " Геометрическая схема фермы", {L / 2, geometryTop() + 10 * h, 0}};
        e.memberCount = 4 * n + 1;
        e.dimensionCount = n + 2;
        return e;
    }
};

class SchemeType1Test : public CadTest {};

TEST_F(SchemeType1Test, TheDefaultTruss)
{
    const ReportCopies copies = reportedTruss();
    const QJsonObject file = exportAll({copies}, folder.path(), messages).front();
    checkDrawing(copies, Type1(copies).drawing(), file);

    // The worked example: d = 2000, h = 150, the falling diagonals 2 to 5 and
    // the rising ones 6 to 9 meeting at mid-span.
    const auto lines = entitiesOf(file, "LINE");
    const auto at = [&](int i, const char* key) { return pointOf(lines[i][key]); };
    EXPECT_NEAR(at(10 + 1, "start").x, 2000.0, 1e-6);
    EXPECT_NEAR(at(10 + 1, "end").x, 4000.0, 1e-6);
    EXPECT_NEAR(at(10 + 1, "end").y, 0.0, 1e-6);
    EXPECT_NEAR(at(10 + 4, "end").x, 10000.0, 1e-6);
    EXPECT_NEAR(at(10 + 5, "start").x, 12000.0, 1e-6);
    EXPECT_NEAR(at(10 + 5, "end").x, 10000.0, 1e-6);
    EXPECT_NEAR(at(10 + 9, "start").x, 20000.0, 1e-6);
    EXPECT_NEAR(at(10 + 9, "end").x, 18000.0, 1e-6);
    const auto dims = entitiesOf(file, "DIMENSION");
    EXPECT_NEAR(pointOf(dims[0]["defpoint"]).y, -375.0, 1e-6) << "panel row";
    EXPECT_NEAR(pointOf(dims[10]["defpoint"]).y, -750.0, 1e-6) << "span";
    EXPECT_NEAR(pointOf(dims[11]["defpoint"]).x, 20375.0, 1e-6) << "height";
    const QJsonObject header = file["header"].toObject();
    EXPECT_EQ(header["$DWGCODEPAGE"].toString(), "ANSI_1251");
    EXPECT_EQ(header["$INSUNITS"].toInt(), 4);
    EXPECT_EQ(header["$TEXTSTYLE"].toString(), "Dimensional");
    EXPECT_EQ(header["$DIMSTYLE"].toString(), "VeskDim");
    const Point3 extMin = pointOf(header["$EXTMIN"]), extMax = pointOf(header["$EXTMAX"]);
    for (const auto& line : lines)
        for (const char* key : {"start", "end"}) {
            const Point3 p = pointOf(line[key]);
            EXPECT_TRUE(p.x >= extMin.x && p.x <= extMax.x && p.y >= extMin.y && p.y <= extMax.y);
        }
}

TEST_F(SchemeType1Test, CyrillicLabelsReadBackIntact)
{
    ReportCopies copies = reportedTruss({1, 24, 2, 6, 4}); // every chord member 6 m
    copies.ReportSections.UpperChord.Profile.Name = paddedName("Тр 57x3,5 ГОСТ");
    const auto texts = entitiesOf(exportAll({copies}, folder.path(), messages).front(), "TEXT");
    const auto has = [&](const std::string& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const QJsonObject& t) {
            return t["text"].toString().toStdString() == text;
        });
    };
    EXPECT_TRUE(has("L = 6,00 м "));
    EXPECT_TRUE(has(paddedName("Тр 57x3,5 ГОСТ")));
    EXPECT_TRUE(has(" Геометрическая схема фермы"));
}

} // namespace

ExpectedTruss expectedType1(const ReportCopies& copies)
{
    const Type1 t(copies);
    // This truss rests on the ends of its lower chord.
    return {t.drawing(), t.members(t.forceTop()), t.loads(), t.forceTop() - t.H};
}

} // namespace pellidor::cadtest
