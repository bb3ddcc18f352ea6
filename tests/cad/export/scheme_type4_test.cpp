// The force scheme and the geometry scheme of truss type 4, exported through
// the editor's command and read back with ezdxf, against a table of the
// truss's members written from its geometry; and the panel counts that no
// truss of this type has.
#include "schemecheck.h"

#include <QDir>

namespace pellidor::cadtest {
namespace {

// Type 4: the upper chord over the whole span (end panels a0), lower nodes
// under the odd upper nodes 1, 3 .. n - 1 with a post at each, between two
// posts a diagonal rising to the even upper node between them and one falling
// from it; all dimensions above the truss.
struct Type4 : FrameValues {
    const TrussResult& r;
    explicit Type4(const ReportCopies& c) : FrameValues(c), r(c.ReportResult) {}

    double u(int k) const { return endPanelNode(k); }
    // Lower node k = 1 .. n / 2, under upper node 2k - 1.
    double lo(int k) const { return u(2 * k - 1); }

    // Diagonal i: 1 and n the support diagonals; odd i from 3 falls from
    // upper node i - 1 to the right, even i rises from upper node i to the
    // left; the n-th falls from the right support to the left.
    ExpectedMember diagonal(int i, double top) const
    {
        const bool support = i == 1 || i == n;
        const bool falling = i % 2 == 1 && i != n;
        const double slope = (support ? r.Alpha : r.Beta) * kDeg;
        const Point3 upper{falling ? u(i - 1) : u(i), top, 0};
        const Point3 lower{falling ? u(i) : u(i - 1), top - H, 0};
        return {upper,
                lower,
                falling ? 360 - slope : slope,
                r.DiagonalForces[i - 1],
                support ? r.SupportDiagonalLength : r.DiagonalLength,
                support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals};
    }

    // The order the diagonals are drawn in: the left support diagonal, the
    // falling ones, the rising ones, the right support diagonal.
    std::vector<int> diagonalOrder() const
    {
        std::vector<int> order{1};
        for (int i = 3; i < n; i += 2)
            order.push_back(i);
        for (int i = 2; i < n; i += 2)
            order.push_back(i);
        order.push_back(n);
        return order;
    }

    std::vector<ExpectedMember> members(double top) const
    {
        const double low = top - H;
        std::vector<ExpectedMember> m;
        for (int i = 1; i <= n; ++i)
            m.push_back({{u(i - 1), top, 0}, {u(i), top, 0}, 0, r.UpperChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::UpperChord});
        for (int i : diagonalOrder())
            m.push_back(diagonal(i, top));
        for (int k = 1; k <= n / 2; ++k)
            m.push_back({{lo(k), top, 0}, {lo(k), low, 0}, 90, r.VerticalForces[k - 1], H / 1000,
                         SectionGroup::Verticals});
        for (int k = 1; k <= n / 2 - 1; ++k)
            m.push_back({{lo(k), low, 0}, {lo(k + 1), low, 0}, 0, r.LowerChordForces[k - 1],
                         2 * d / 1000, SectionGroup::LowerChord});
        return m;
    }

    // Above the upper chord its panels, above them the span; the height from
    // the right support to the last lower node.
    std::vector<ExpectedDimension> dimensions(double top) const
    {
        std::vector<ExpectedDimension> dims;
        for (int k = 1; k <= n; ++k)
            dims.push_back({{u(k - 1), top, 0}, {u(k), top, 0},
                            {(u(k - 1) + u(k)) / 2, top + 2.5 * h, 0}, 0});
        dims.push_back({{0, top, 0}, {L, top, 0}, {L / 2, top + 5 * h, 0}, 0});
        dims.push_back({{L, top, 0}, {lo(n / 2), top - H, 0}, {L + 2.5 * h, H / 2, 0}, 90});
        return dims;
    }

    std::vector<NodeLoad> loads() const
    {
        std::vector<NodeLoad> loads;
        for (int k = 0; k <= n; ++k)
            loads.push_back({{u(k), forceTop(), 0}, r.UpperNodeLoads[k]});
        for (int k = 1; k <= n / 2; ++k)
            loads.push_back({{lo(k), forceTop() - H, 0}, r.LowerNodeLoads[k - 1]});
        return loads;
    }

    ExpectedDrawing drawing() const
    {
        ExpectedDrawing e;
        e.force = {members(forceTop()), dimensions(forceTop()), " Схема усилий",
                   {L / 2, forceTop() + 7.5 * h, 0}};
        e.geometry = {members(geometryTop()), dimensions(geometryTop()), " Геометрическая схема ",
                      {L / 2, geometryTop() + 7.5 * h, 0}};
        // All its dimensions stand above the truss.
        e.force.dimensionFloor = forceTop() - H;
        e.geometry.dimensionFloor = geometryTop() - H;
        e.memberCount = 3 * n - 1;
        e.dimensionCount = n + 2;
        return e;
    }
};

class SchemeType4Test : public CadTest {};

TEST_F(SchemeType4Test, EightPanelsDrawTheDiagonalsOddFirstThenEven)
{
    const ReportCopies copies = unevenlyLoaded({4, 20, 1.5, 2, 8});
    const QJsonObject file = exportAll({copies}, folder.path(), messages).front();
    const auto texts = entitiesOf(file, "TEXT");
    const TrussResult& r = copies.ReportResult;
    const int order[] = {1, 3, 5, 7, 2, 4, 6, 8};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(texts[8 + k]["text"].toString().toStdString(),
                  formatFixed(r.DiagonalForces[order[k] - 1], 2, Grouping::Thousands))
            << "diagonal " << order[k];
    // Four posts (1 to 4), three lower-chord members (1 to 3).
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(texts[16 + k]["text"].toString().toStdString(),
                  formatFixed(r.VerticalForces[k], 2, Grouping::Thousands));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(texts[20 + k]["text"].toString().toStdString(),
                  formatFixed(r.LowerChordForces[k], 2, Grouping::Thousands));
    EXPECT_EQ(texts[23]["text"].toString(), " Схема усилий");
}

TEST_F(SchemeType4Test, TheDefaultTrussAsTheNumbersGo)
{
    const QJsonObject file =
        exportAll({reportedTruss({4, 20, 1.5, 2, 10})}, folder.path(), messages).front();
    const auto lines = entitiesOf(file, "LINE");
    const auto start = [&](int i) { return pointOf(lines[i]["start"]); };
    const auto end = [&](int i) { return pointOf(lines[i]["end"]); };
    // After 10 upper-chord members: the left support diagonal, the falling
    // diagonals 3, 5, 7, 9, the rising ones 2, 4, 6, 8, the right support one.
    EXPECT_NEAR(start(11).x, 4000.0, 1e-6);
    EXPECT_NEAR(end(11).x, 6000.0, 1e-6) << "the first falling diagonal";
    EXPECT_NEAR(start(15).x, 4000.0, 1e-6);
    EXPECT_NEAR(end(15).x, 2000.0, 1e-6) << "the first rising diagonal";
    EXPECT_NEAR(start(19).x, 20000.0, 1e-6);
    EXPECT_NEAR(end(19).x, 18000.0, 1e-6) << "the right support diagonal";
    const double posts[] = {2000, 6000, 10000, 14000, 18000};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(start(20 + k).x, posts[k], 1e-6);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(start(25 + k).x, posts[k], 1e-6);
        EXPECT_NEAR(end(25 + k).x, posts[k + 1], 1e-6);
        EXPECT_NEAR(end(25 + k).y, 0.0, 1e-6);
    }
    const auto dims = entitiesOf(file, "DIMENSION");
    EXPECT_NEAR(pointOf(dims[0]["defpoint"]).y, 1875.0, 1e-6) << "the panel row";
    EXPECT_NEAR(pointOf(dims[10]["defpoint"]).y, 2250.0, 1e-6) << "the span";
    EXPECT_NEAR(pointOf(dims[11]["defpoint3"]).x, 18000.0, 1e-6) << "the height";
    EXPECT_NEAR(pointOf(dims[11]["defpoint"]).x, 20375.0, 1e-6);
    EXPECT_NEAR(pointOf(dims[23]["defpoint3"]).y, 5700.0, 1e-6) << "the geometry scheme's height";
    const auto texts = entitiesOf(file, "TEXT");
    EXPECT_NEAR(pointOf(texts[29]["align_point"]).y, 2625.0, 1e-6) << "the caption";
    EXPECT_NEAR(texts[29]["height"].toDouble(), 300.0, 1e-6);
}

// No truss of this type has an odd panel count, nor fewer than four panels:
// both schemes refuse it with the error report and draw nothing, even when
// the force lists would last.
TEST_F(SchemeType4Test, APanelCountNoTrussOfTheTypeHasIsRefused)
{
    for (const int n : {9, 3, 2}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        ReportCopies copies = reportedTruss({4, 20, 1.5, 2, 10});
        copies.ReportInput.PanelCount = n;
        messages.clear();
        CadExportCommand command({}, nullptr);
        command.run(copies);
        const QString refused = " Err # 5 Discription : Invalid procedure call or argument";
        EXPECT_EQ(messages.texts(), (QStringList{refused, refused}));
        for (const auto& shown : messages.shown)
            EXPECT_EQ(shown.title, "AutoCAD Export");
        EXPECT_EQ(counts(*command.drawing()), Counts{});
    }
}

} // namespace

ExpectedTruss expectedType4(const ReportCopies& copies)
{
    const Type4 t(copies);
    return {t.drawing(), t.members(t.forceTop()), t.loads(), t.forceTop()};
}

} // namespace pellidor::cadtest
