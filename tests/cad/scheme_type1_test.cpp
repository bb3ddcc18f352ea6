// The force scheme and the geometry scheme of truss type 1, exported through
// the editor's command and read back from the DXF file with ezdxf, against an
// independent table of the truss's members.
#include "cadfixtures.h"

#include <QJsonDocument>

#include <cmath>

namespace pellidor::cadtest {
namespace {

// Converts the radian angles alpha and beta into the degrees that text rotations are compared in;
// kTol is the coordinate tolerance in drawing units.
constexpr double kDeg = 180.0 / 3.14159265358979323846;
constexpr double kTol = 1e-6;

// One expected member: end points in millimetres, the rotation its texts must have, its force, its
// length in metres, and the section group whose label the geometry scheme writes beside it.
struct Member {
    Point3 p1, p2;
    double rotationDeg;
    double force;
    double lengthM;
    SectionGroup section;
};

// Type 1 for even n: x of the upper and lower nodes 0, a0, a0 + d, ...,
// 2 a0 + (n - 2) d; members as the truss has them, group by group, left to
// right.
struct Type1 {
    // Span, height and panel lengths arrive in metres and are kept here in millimetres; h, a tenth
    // of H, is the text height and the unit of every gap in the drawing; alpha and beta are
    // radians.
    double L, H, a0, d, h, alpha, beta;
    int n;

    explicit Type1(const ReportCopies& c)
        : L(c.ReportInput.Span * 1000), H(c.ReportInput.Height * 1000),
          a0(c.ReportInput.SupportPanelLength * 1000), d(c.ReportResult.PanelLength * 1000),
          h(0.1 * H), alpha(c.ReportResult.Alpha), beta(c.ReportResult.Beta),
          n(c.ReportInput.PanelCount)
    {
    }
    // Node x for k from 0 to n, end panels a0 wide and inner ones d. With a0 = d = 2000 and n =
    // 10: node(1) = 2000, node(5) = 10000, node(10) = 2·2000 + 8·2000 = 20000.
    double node(int k) const { return k == 0 ? 0 : k == n ? 2 * a0 + (n - 2) * d : a0 + (k - 1) * d; }
    // The upper chord's y in each scheme; the lower chord lies H below, so the force scheme spans
    // 0 to H and the geometry scheme starts 3H + 8h higher.
    double forceBase() const { return H; }
    double geometryBase() const { return 4 * H + 8 * h; }

    // Returns 4n + 1 members in the exact order the drawing emits them (n upper chord, n
    // diagonals, n + 1 verticals, n lower chord), because the checks pair them with lines and
    // texts by position.
    std::vector<Member> members(const TrussResult& r, double by) const
    {
        std::vector<Member> m;
        const double low = by - H;
        // The first and last panels are a0 long, the others d; lengths are divided by 1000 to give
        // metres.
        for (int i = 1; i <= n; ++i)
            m.push_back({{node(i - 1), by, 0}, {node(i), by, 0}, 0, r.UpperChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::UpperChord});
        for (int i = 1; i <= n; ++i) {
            const bool support = i == 1 || i == n;
            // The first n/2 diagonals fall from upper node i-1 to lower node i, the rest rise from
            // lower node i-1 to upper node i, so they meet at mid-span. For n = 10, i = 2 runs
            // from (2000, H) to (4000, 0) and i = 6 from (12000, H) to (10000, 0).
            const bool falling = i <= n / 2;
            const double slope = support ? alpha : beta;
            const Point3 top{falling ? node(i - 1) : node(i), by, 0};
            const Point3 bottom{falling ? node(i) : node(i - 1), low, 0};
            // Falling diagonals get 360 minus the slope in degrees, rising ones the slope itself;
            // the two end diagonals use alpha and the support diagonal length, the inner ones
            // beta.
            m.push_back({top, bottom, falling ? 360 - slope * kDeg : slope * kDeg,
                         r.DiagonalForces[i - 1],
                         support ? r.SupportDiagonalLength : r.DiagonalLength,
                         support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals});
        }
        // One vertical at every node, n + 1 in all, each rotated 90 degrees and H long.
        for (int i = 1; i <= n + 1; ++i)
            m.push_back({{node(i - 1), by, 0}, {node(i - 1), low, 0}, 90, r.VerticalForces[i - 1],
                         H / 1000, SectionGroup::Verticals});
        for (int i = 1; i <= n; ++i)
            m.push_back({{node(i - 1), low, 0}, {node(i), low, 0}, 0, r.LowerChordForces[i - 1],
                         (i == 1 || i == n ? a0 : d) / 1000, SectionGroup::LowerChord});
        return m;
    }

    struct Dim {
        Point3 ext1, ext2, onLine;
        double angleDeg, measurement;
    };
    // Expects n panel dimensions 2.5h under the lower chord, the span 5h under it and the height
    // 2.5h right of the span's end: n + 2 per scheme. With h = 150 the first panel's line point is
    // (2000, -375).
    std::vector<Dim> dimensions(double by) const
    {
        std::vector<Dim> dims;
        const double low = by - H;
        for (int i = 1; i <= n; ++i)
            dims.push_back({{node(i - 1), low, 0}, {node(i), low, 0}, {node(i), low - 2.5 * h, 0}, 0,
                            node(i) - node(i - 1)});
        dims.push_back({{0, low, 0}, {L, low, 0}, {L, low - 5 * h, 0}, 0, L});
        dims.push_back({{L, by, 0}, {L, low, 0}, {L + 2.5 * h, low, 0}, 90, H});
        return dims;
    }
};

void expectPoint(const QJsonValue& value, const Point3& expected, const std::string& what)
{
    const Point3 p = pointOf(value);
    EXPECT_NEAR(p.x, expected.x, kTol) << what;
    EXPECT_NEAR(p.y, expected.y, kTol) << what;
    EXPECT_NEAR(p.z, expected.z, kTol) << what;
}

Point3 middle(const Member& m)
{
    return {(m.p1.x + m.p2.x) / 2, (m.p1.y + m.p2.y) / 2, 0};
}

// Adding 720 before fmod keeps results non-negative for inputs down to -720, since fmod keeps the
// sign of its first argument: -30 becomes 330, and 330 stays 330, so either way of writing an
// angle compares equal.
double normalizedDeg(double deg)
{
    return std::fmod(deg + 720.0, 360.0);
}

std::string label(const MemberSection& s)
{
    return sectionLabel(s.Profile.Name, s.Paired);
}

// Everything of one exported truss that the drawing must show.
void checkType1Drawing(const ReportCopies& copies, const QJsonObject& file)
{
    const Type1 t(copies);
    const TrussResult& r = copies.ReportResult;
    // n upper chord members, n diagonals, n + 1 verticals and n lower chord members.
    const int memberCount = 4 * t.n + 1;
    // An ezdxf audit error fails the whole check at once, printing the audit object so the cause
    // is visible.
    ASSERT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();

    // Lines only on "Main", texts and dimensions only on "Dimension".
    const auto lines = entitiesOf(file, "LINE");
    const auto texts = entitiesOf(file, "TEXT");
    const auto dims = entitiesOf(file, "DIMENSION");
    // Each kind must sit wholly on its layer, and the entity total must equal the three kinds
    // together, so no other entity type may appear.
    EXPECT_EQ(entitiesOf(file, "LINE", "Main").size(), lines.size());
    EXPECT_EQ(entitiesOf(file, "TEXT", "Dimension").size(), texts.size());
    EXPECT_EQ(entitiesOf(file, "DIMENSION", "Dimension").size(), dims.size());
    EXPECT_EQ(file["entities"].toArray().size(),
              static_cast<qsizetype>(lines.size() + texts.size() + dims.size()));

    // Counts per scheme: the force scheme lies below 2H + 4h, the geometry
    // scheme above.
    const double split = 2 * t.H + 4 * t.h;
    // Counts entities by the y of the given point. The force scheme reaches at most H + 5h (its
    // caption) and the geometry scheme starts at 3H + 8h, so 2H + 4h lies between them.
    const auto countBelow = [&](const std::vector<QJsonObject>& list, const char* key) {
        return std::count_if(list.begin(), list.end(),
                             [&](const QJsonObject& e) { return pointOf(e[key]).y < split; });
    };
    EXPECT_EQ(countBelow(lines, "start"), memberCount + 6) << "members and two reaction arrows";
    EXPECT_EQ(static_cast<long>(lines.size()) - countBelow(lines, "start"), memberCount);
    // Three fixed force-scheme texts (caption and two reactions); the geometry scheme has a length
    // and a section text per member plus its caption.
    EXPECT_EQ(countBelow(texts, "align_point"), memberCount + 3) << "forces, caption, reactions";
    EXPECT_EQ(static_cast<long>(texts.size()) - countBelow(texts, "align_point"), 2 * memberCount + 1);
    EXPECT_EQ(countBelow(dims, "defpoint2"), t.n + 2);
    EXPECT_EQ(static_cast<long>(dims.size()) - countBelow(dims, "defpoint2"), t.n + 2);
    // These asserts stop the test before the positional indexing below could run past the end of a
    // list.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * memberCount + 6));
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(3 * memberCount + 4));
    ASSERT_EQ(dims.size(), static_cast<std::size_t>(2 * (t.n + 2)));

    // Force scheme: members in drawing order with their forces.
    const auto forceMembers = t.members(r, t.forceBase());
    // The first memberCount lines and texts are the force scheme's members, each force centred on
    // its member's midpoint with height h.
    for (int k = 0; k < memberCount; ++k) {
        const Member& m = forceMembers[static_cast<std::size_t>(k)];
        const std::string what = "force scheme member " + std::to_string(k);
        expectPoint(lines[k]["start"], m.p1, what);
        expectPoint(lines[k]["end"], m.p2, what);
        const QJsonObject& text = texts[static_cast<std::size_t>(k)];
        EXPECT_EQ(text["text"].toString().toStdString(), formatFixed(m.force, 2)) << what;
        expectPoint(text["align_point"], middle(m), what);
        EXPECT_EQ(text["halign"].toInt(), 1) << what;
        EXPECT_EQ(text["valign"].toInt(), 1) << what << ": standing on the member";
        EXPECT_NEAR(normalizedDeg(text["rotation"].toDouble()), normalizedDeg(m.rotationDeg), 1e-6)
            << what;
        EXPECT_NEAR(text["height"].toDouble(), t.h, kTol) << what;
    }

    // Geometry scheme: the same members 3H + 8h higher, with length and section.
    const double offset = 3 * t.H + 8 * t.h;
    const auto geometryMembers = t.members(r, t.geometryBase());
    for (int k = 0; k < memberCount; ++k) {
        const Member& m = geometryMembers[static_cast<std::size_t>(k)];
        const std::string what = "geometry scheme member " + std::to_string(k);
        // Geometry lines come after the force members and the six reaction arrow lines.
        const QJsonObject& line = lines[static_cast<std::size_t>(memberCount + 6 + k)];
        expectPoint(line["start"], m.p1, what);
        expectPoint(line["end"], m.p2, what);
        expectPoint(line["start"],
                    {forceMembers[k].p1.x, forceMembers[k].p1.y + offset, 0}, what + " offset");
        // Geometry texts come after the force members and three fixed texts, two per member: the
        // length first, then the section.
        const QJsonObject& length = texts[static_cast<std::size_t>(memberCount + 3 + 2 * k)];
        const QJsonObject& section = texts[static_cast<std::size_t>(memberCount + 4 + 2 * k)];
        EXPECT_EQ(length["text"].toString().toStdString(), lengthLabel(m.lengthM)) << what;
        EXPECT_EQ(length["valign"].toInt(), 3) << what << ": hanging under the member";
        EXPECT_EQ(section["text"].toString().toStdString(),
                  label(copies.ReportSections[m.section]))
            << what;
        EXPECT_EQ(section["valign"].toInt(), 1) << what;
        for (const QJsonObject* text : {&length, &section}) {
            expectPoint((*text)["align_point"], middle(m), what);
            EXPECT_NEAR(normalizedDeg((*text)["rotation"].toDouble()), normalizedDeg(m.rotationDeg),
                        1e-6)
                << what;
        }
    }

    // Dimensions: points, measurements, rotation and their own values.
    for (const double by : {t.forceBase(), t.geometryBase()}) {
        const auto expected = t.dimensions(by);
        const std::size_t first = by == t.forceBase() ? 0 : expected.size();
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const QJsonObject& dim = dims[first + k];
            const std::string what = "dimension " + std::to_string(first + k);
            expectPoint(dim["defpoint2"], expected[k].ext1, what);
            expectPoint(dim["defpoint3"], expected[k].ext2, what);
            expectPoint(dim["defpoint"], expected[k].onLine, what);
            EXPECT_NEAR(dim["measurement"].toDouble(), expected[k].measurement, kTol) << what;
            EXPECT_NEAR(dim["angle"].toDouble(), expected[k].angleDeg, 1e-6) << what;
            EXPECT_EQ(dim["dimstyle"].toString(), "VeskDim");
            const QJsonArray o = dim["overrides"].toArray();
            // The style handle is read from the file itself, and the whole override list, order
            // included, must match exactly; only the entry h / 5 varies with the truss.
            const QString styleHandle = file["style_handles"].toObject()["Dimensional"].toString();
            const QJsonArray expectedOverrides{
                QJsonArray{1000, "DSTYLE"}, QJsonArray{1002, "{"},
                QJsonArray{1070, 340}, QJsonArray{1005, styleHandle},
                QJsonArray{1070, 41}, QJsonArray{1040, 4}, QJsonArray{1070, 147}, QJsonArray{1040, 1},
                QJsonArray{1070, 140}, QJsonArray{1040, 5}, QJsonArray{1070, 40},
                QJsonArray{1040, t.h / 5}, QJsonArray{1070, 73}, QJsonArray{1070, 0},
                QJsonArray{1070, 174}, QJsonArray{1070, 1}, QJsonArray{1070, 271},
                QJsonArray{1070, 0}, QJsonArray{1002, "}"}};
            EXPECT_EQ(o, expectedOverrides) << what;
        }
    }

    // Captions and reaction texts.
    const struct {
        std::size_t index;
        std::string text;
        Point3 at;
        double height;
    } fixedTexts[] = {
        {static_cast<std::size_t>(memberCount), " Схема усилий", {t.L / 2, t.H + 5 * t.h, 0}, 2 * t.h},
        {static_cast<std::size_t>(memberCount + 1), "Ra = " + formatNumber(r.Ra),
         {-6 * t.h, t.H / 2, 0}, 1.5 * t.h},
        {static_cast<std::size_t>(memberCount + 2), "Rb = " + formatNumber(r.Rb),
         {t.L + 7 * t.h, t.H / 2, 0}, 1.5 * t.h},
        {texts.size() - 1, " Геометрическая схема фермы", {t.L / 2, t.geometryBase() + 10 * t.h, 0},
         2 * t.h},
    };
    for (const auto& f : fixedTexts) {
        const QJsonObject& text = texts[f.index];
        EXPECT_EQ(text["text"].toString().toStdString(), f.text);
        expectPoint(text["align_point"], f.at, f.text);
        EXPECT_NEAR(text["height"].toDouble(), f.height, kTol) << f.text;
        EXPECT_NEAR(text["rotation"].toDouble(), 0, kTol) << f.text;
    }

    // Reaction arrows: a shaft and two head lines at each upper-chord end.
    for (const auto& [first, xs] : {std::pair{memberCount, 0.0}, {memberCount + 3, t.L}}) {
        const Point3 node{xs, t.H, 0};
        const Point3 ends[] = {{xs, t.H / 2, 0}, {xs - t.H / 8, t.H - t.H / 8, 0},
                               {xs + t.H / 8, t.H - t.H / 8, 0}};
        for (int k = 0; k < 3; ++k) {
            expectPoint(lines[first + k]["start"], node, "reaction arrow");
            expectPoint(lines[first + k]["end"], ends[k], "reaction arrow");
        }
    }

    // The header: what the set-up made current, and the schemes' DIMSCALE.
    const QJsonObject header = file["header"].toObject();
    EXPECT_EQ(header["$DWGCODEPAGE"].toString(), "ANSI_1251");
    EXPECT_EQ(header["$INSUNITS"].toInt(), 4);
    EXPECT_EQ(header["$CLAYER"].toString(), "Main");
    EXPECT_EQ(header["$TEXTSTYLE"].toString(), "Dimensional");
    EXPECT_EQ(header["$DIMSTYLE"].toString(), "VeskDim");
    EXPECT_NEAR(header["$DIMSCALE"].toDouble(), t.h / 5, kTol);
    const Point3 extMin = pointOf(header["$EXTMIN"]), extMax = pointOf(header["$EXTMAX"]);
    // Every line end must lie inside the header's drawing extents in x and y.
    for (const auto& line : lines)
        for (const char* key : {"start", "end"}) {
            const Point3 p = pointOf(line[key]);
            EXPECT_TRUE(p.x >= extMin.x && p.x <= extMax.x && p.y >= extMin.y && p.y <= extMax.y);
        }
}

class SchemeType1Test : public CadTest {
protected:
    // Runs the export command on a recording host, requires that it showed no message, and reads
    // the written DXF back as JSON.
    QJsonObject export_(const ReportCopies& copies)
    {
        RecordingHost host;
        mnuFileAutoCAD_Click(host, copies);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('\n').toStdString();
        return readBack(dxfPath());
    }
};

TEST_F(SchemeType1Test, TheDefaultTruss)
{
    const ReportCopies copies = reportedTruss();
    const QJsonObject file = export_(copies);
    checkType1Drawing(copies, file);

    // The worked example: d = 2000, h = 150, the falling diagonals 2 to 5 and
    // the rising ones 6 to 9 meeting at mid-span.
    const auto lines = entitiesOf(file, "LINE");
    expectPoint(lines[10 + 1]["start"], {2000, 1500, 0}, "diagonal 2");
    expectPoint(lines[10 + 1]["end"], {4000, 0, 0}, "diagonal 2");
    expectPoint(lines[10 + 4]["end"], {10000, 0, 0}, "diagonal 5");
    expectPoint(lines[10 + 5]["start"], {12000, 1500, 0}, "diagonal 6");
    expectPoint(lines[10 + 5]["end"], {10000, 0, 0}, "diagonal 6");
    expectPoint(lines[10 + 9]["start"], {20000, 1500, 0}, "diagonal 10");
    expectPoint(lines[10 + 9]["end"], {18000, 0, 0}, "diagonal 10");
    const auto dims = entitiesOf(file, "DIMENSION");
    // dims[10] is the span, after the ten panel dimensions, and dims[11] the height: 5h = 750
    // below and 2.5h = 375 to the right.
    expectPoint(dims[0]["defpoint"], {2000, -375, 0}, "panel row");
    expectPoint(dims[10]["defpoint"], {20000, -750, 0}, "span");
    expectPoint(dims[11]["defpoint"], {20375, 0, 0}, "height");
}

TEST_F(SchemeType1Test, EveryShapeOfTheTrussIsDrawnAsItIs)
{
    const TrussShape shapes[] = {
        {1, 20, 1.5, 2, 4},    // the fewest panels: one falling, one rising inner diagonal
        {1, 20, 1.5, 2.5, 10}, // end panels longer than the others
        {1, 18, 2.1, 1.2, 30}, // the most panels, end panels shorter
    };
    // All three trusses are exported first, each to the file named by its host's document, and
    // read back in one call; files[k] answers reported[k].
    std::vector<ReportCopies> reported;
    QStringList paths;
    for (const TrussShape& shape : shapes) {
        reported.push_back(reportedTruss(shape));
        RecordingHost host;
        mnuFileAutoCAD_Click(host, reported.back());
        paths << dxfPath(QString::fromStdString(host.fields.AcadDoc->Name()));
    }
    EXPECT_TRUE(messages.shown.empty());
    const std::vector<QJsonObject> files = readBack(paths);
    for (std::size_t k = 0; k < reported.size(); ++k) {
        SCOPED_TRACE("n = " + std::to_string(shapes[k].panels) +
                     ", a0 = " + std::to_string(shapes[k].endPanel));
        checkType1Drawing(reported[k], files[k]);
    }
}

TEST_F(SchemeType1Test, CyrillicLabelsReadBackIntact)
{
    // Span 24 with four panels and end panels of 6 gives inner panels of (24 - 2·6) / 2 = 6, so
    // every chord length text is the same.
    ReportCopies copies = reportedTruss({1, 24, 2, 6, 4}); // every chord member 6 m
    // The upper chord's profile name is made Cyrillic, and the padded name must come back from the
    // file unchanged.
    copies.ReportSections.UpperChord.Profile.Name = paddedName("Тр 57x3,5 ГОСТ");
    const auto texts = entitiesOf(export_(copies), "TEXT");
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
} // namespace pellidor::cadtest
