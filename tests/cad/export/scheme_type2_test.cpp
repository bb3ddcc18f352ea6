// The force scheme and the geometry scheme of truss type 2, exported through
// the editor's command and read back with ezdxf, against a table of the
// truss's members written from its geometry.
#include "schemecheck.h"

namespace pellidor::cadtest {
namespace {

// Type 2: the upper chord over the whole span (end panels a0), lower nodes
// only under the inner upper nodes, a post at each, diagonals falling towards
// mid-span from both ends.
struct Type2 : FrameValues {
    const TrussResult& r;
    explicit Type2(const ReportCopies& c) : FrameValues(c), r(c.ReportResult) {}

    // Upper node k, 0 .. n; lower nodes stand under 1 .. n - 1.
    double u(int k) const { return endPanelNode(k); }

    std::vector<ExpectedMember> members(double top) const
    {
        const double low = top - H;
        std::vector<ExpectedMember> m;
        for (int i = 1; i <= n; ++i)
            m.push_back({{u(i - 1), top, 0}, {u(i), top, 0}, 0, r.UpperChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::UpperChord});
        for (int i = 1; i <= n; ++i) {
            const bool support = i == 1 || i == n;
            const bool falling = i <= n / 2;
            const double slope = (support ? r.Alpha : r.Beta) * kDeg;
            m.push_back({{falling ? u(i - 1) : u(i), top, 0}, {falling ? u(i) : u(i - 1), low, 0},
                         falling ? 360 - slope : slope, r.DiagonalForces[i - 1],
                         support ? r.SupportDiagonalLength : r.DiagonalLength,
                         support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals});
        }
        for (int i = 1; i <= n - 1; ++i)
            m.push_back({{u(i), top, 0}, {u(i), low, 0}, 90, r.VerticalForces[i - 1], H / 1000,
                         SectionGroup::Verticals});
        for (int i = 1; i <= n - 2; ++i)
            m.push_back({{u(i), low, 0}, {u(i + 1), low, 0}, 0, r.LowerChordForces[i - 1], d / 1000,
                         SectionGroup::LowerChord});
        return m;
    }

    // Under the lower chord one dimension per upper panel, the end ones
    // from a support to the first lower node; the span between the supports;
    // the height from the right support to the last lower node.
    std::vector<ExpectedDimension> dimensions(double top) const
    {
        const double low = top - H;
        std::vector<ExpectedDimension> dims;
        for (int k = 1; k <= n; ++k)
            dims.push_back({{u(k - 1), k == 1 ? top : low, 0},
                            {u(k), k == n ? top : low, 0},
                            {(u(k - 1) + u(k)) / 2, low - 2.5 * h, 0},
                            0});
        dims.push_back({{0, top, 0}, {L, top, 0}, {L / 2, low - 5 * h, 0}, 0});
        dims.push_back({{L, top, 0}, {L - a0, low, 0}, {L + 2.5 * h, H / 2, 0}, 90});
        return dims;
    }

    std::vector<NodeLoad> loads() const
    {
        std::vector<NodeLoad> loads;
        for (int k = 0; k <= n; ++k)
            loads.push_back({{u(k), forceTop(), 0}, r.UpperNodeLoads[k]});
        for (int k = 1; k <= n - 1; ++k)
            loads.push_back({{u(k), forceTop() - H, 0}, r.LowerNodeLoads[k - 1]});
        return loads;
    }

    ExpectedDrawing drawing() const
    {
        ExpectedDrawing e;
        e.force = {members(forceTop()), dimensions(forceTop()), " Схема усилий",
                   {L / 2, forceTop() + 5 * h, 0}};
        e.geometry = {members(geometryTop()), dimensions(geometryTop()), " Геометрическая схема ",
                      {L / 2, geometryTop() + 5 * h, 0}};
        e.memberCount = 4 * n - 3;
        e.dimensionCount = n + 2;
        return e;
    }
};

class SchemeType2Test : public CadTest {};

TEST_F(SchemeType2Test, TheDefaultTrussAsTheNumbersGo)
{
    const QJsonObject file = exportAll({reportedTruss({2, 20, 1.5, 2, 10})}, folder.path(),
                                       messages)
                                 .front();
    const auto lines = entitiesOf(file, "LINE");
    // Nine verticals at x = 2000 .. 18000, after 10 upper-chord members and
    // 10 diagonals; eight lower-chord members from 2000 to 18000.
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(pointOf(lines[20 + i]["start"]).x, 2000.0 * (i + 1), 1e-6);
        EXPECT_NEAR(pointOf(lines[20 + i]["end"]).y, 0.0, 1e-6);
    }
    EXPECT_NEAR(pointOf(lines[29]["start"]).x, 2000.0, 1e-6);
    EXPECT_NEAR(pointOf(lines[36]["end"]).x, 18000.0, 1e-6);
    const auto dims = entitiesOf(file, "DIMENSION");
    EXPECT_NEAR(pointOf(dims[0]["defpoint2"]).y, 1500.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[0]["defpoint3"]).x, 2000.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[0]["defpoint3"]).y, 0.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[9]["defpoint2"]).x, 18000.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[9]["defpoint3"]).y, 1500.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[10]["defpoint"]).y, -750.0, 1e-6) << "the span";
    EXPECT_NEAR(pointOf(dims[11]["defpoint3"]).x, 18000.0, 1e-6) << "the height";
    EXPECT_NEAR(pointOf(dims[11]["defpoint"]).x, 20375.0, 1e-6);
    // The geometry scheme's caption 5h above its upper chord.
    const auto texts = entitiesOf(file, "TEXT");
    EXPECT_EQ(texts.back()["text"].toString(), " Геометрическая схема ");
    EXPECT_NEAR(pointOf(texts.back()["align_point"]).y, 7200.0 + 750, 1e-6);
}

} // namespace

ExpectedTruss expectedType2(const ReportCopies& copies)
{
    const Type2 t(copies);
    return {t.drawing(), t.members(t.forceTop()), t.loads(), t.forceTop()};
}

} // namespace pellidor::cadtest
