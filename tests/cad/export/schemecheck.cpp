// The check of an exported truss drawing against the drawing its truss type's
// test expects.
#include "schemecheck.h"

#include <QDir>
#include <QJsonDocument>

#include <cmath>
#include <map>
#include <utility>

namespace pellidor::cadtest {

namespace {

// Absolute tolerance for coordinates, heights and measurements, all of which are in drawing
// millimetres.
constexpr double kTol = 1e-6;

// Reads the JSON point and compares all three coordinates separately, so a failure names the axis
// and carries the caller's label.
void expectPoint(const QJsonValue& value, const Point3& expected, const std::string& what)
{
    const Point3 p = pointOf(value);
    EXPECT_NEAR(p.x, expected.x, kTol) << what;
    EXPECT_NEAR(p.y, expected.y, kTol) << what;
    EXPECT_NEAR(p.z, expected.z, kTol) << what;
}

// Maps an angle of -720 degrees or more into [0, 360). A result within 1e-9 of 360 folds to 0, so
// a label written as 360 - 0 and one written as 0 compare equal. For example, -90 becomes
// fmod(630, 360) = 270.
double normalizedDeg(double deg)
{
    const double d = std::fmod(deg + 720.0, 360.0);
    return d > 360.0 - 1e-9 ? 0.0 : d;
}

// The label point of a member is the midpoint of its ends in the plane, with z forced to 0.
Point3 middle(const ExpectedMember& m)
{
    return {(m.p1.x + m.p2.x) / 2, (m.p1.y + m.p2.y) / 2, 0};
}

// The labels as the report's numbers read at two decimals in the regional
// format.
std::string forceText(double force)
{
    return formatFixed(force, 2, Grouping::Thousands);
}
std::string lengthText(double metres)
{
    return "L = " + formatFixed(metres, 2, Grouping::Thousands) + " м ";
}
std::string sectionText(const MemberSection& s)
{
    // A paired profile reads "2 * " before the profile's name; a single one is the name alone.
    return (s.Paired ? "2 * " : "") + s.Profile.Name;
}

// Reads the model space in file order, one entity after the other.
class EntityCursor {
public:
    // Takes its own copy of the file's entity array and starts before the first entity.
    explicit EntityCursor(const QJsonObject& file) : entities_(file["entities"].toArray()) {}

    // Always advances, even when the type is wrong, so one entity out of place also misaligns the
    // comparisons that follow it. Past the end it records a failure and returns an empty object,
    // so the caller's field checks fail instead of reading out of range.
    QJsonObject next(const QString& type, const std::string& what)
    {
        if (index_ >= entities_.size()) {
            ADD_FAILURE() << what << ": the drawing ends early";
            return {};
        }
        const QJsonObject e = entities_.at(index_++).toObject();
        EXPECT_EQ(e["type"].toString(), type) << what << " at entity " << index_ - 1;
        return e;
    }
    // The number of entities not yet read; checkDrawing requires it to be 0 after both schemes.
    qsizetype left() const { return entities_.size() - index_; }

private:
    QJsonArray entities_;
    qsizetype index_ = 0;
};

// Member lines and reaction-arrow lines must all lie on the layer "Main".
void expectLine(EntityCursor& file, const Point3& from, const Point3& to, const std::string& what)
{
    const QJsonObject line = file.next("LINE", what);
    EXPECT_EQ(line["layer"].toString(), "Main") << what;
    expectPoint(line["start"], from, what);
    expectPoint(line["end"], to, what);
}

// A text with its alignment's vertical part: 1 standing on its point, 3
// hanging under it; always centred.
void expectText(EntityCursor& file, const std::string& text, const Point3& at, double rotationDeg,
                double height, int valign, const std::string& what)
{
    // halign 1 is the centred part of the alignment. The rotation is normalized on both sides
    // before comparing, so 360 and 0 count as the same angle.
    const QJsonObject t = file.next("TEXT", what);
    EXPECT_EQ(t["layer"].toString(), "Dimension") << what;
    EXPECT_EQ(t["text"].toString().toStdString(), text) << what;
    expectPoint(t["align_point"], at, what);
    EXPECT_EQ(t["halign"].toInt(), 1) << what;
    EXPECT_EQ(t["valign"].toInt(), valign) << what;
    EXPECT_NEAR(normalizedDeg(t["rotation"].toDouble()), normalizedDeg(rotationDeg), 1e-6) << what;
    EXPECT_NEAR(t["height"].toDouble(), height, kTol) << what;
}

// Checks the points, the measurement, the style and the override list of the next dimension.
// defpoint is derived from the expected extension points and the through point, not copied from
// the expectation.
void expectDimension(EntityCursor& file, const ExpectedDimension& d, const QJsonObject& drawing,
                     double h, double floor, const std::string& what)
{
    const QJsonObject dim = file.next("DIMENSION", what);
    EXPECT_EQ(dim["layer"].toString(), "Dimension") << what;
    // All four points must lie on or above the scheme's floor; the floor defaults to minus
    // infinity, so a scheme that sets none passes this check.
    for (const char* key : {"defpoint", "defpoint2", "defpoint3", "text_midpoint"})
        EXPECT_GE(pointOf(dim[key]).y, floor - kTol) << what << " " << key;
    expectPoint(dim["defpoint2"], d.ext1, what);
    expectPoint(dim["defpoint3"], d.ext2, what);
    // The dimension line passes through the given point along the angle; its
    // definition point lies where the second extension line meets it.
    const double ux = std::cos(d.angleDeg / kDeg), uy = std::sin(d.angleDeg / kDeg);
    // along is the projection of ext2 - through onto the line's direction, so defpoint is the foot
    // of ext2 on the dimension line. For a height dimension with ext2 (18000, 0), through (20375,
    // 750) and 90°: u = (0, 1), along = -750, defpoint = (20375, 0).
    const double along = (d.ext2.x - d.through.x) * ux + (d.ext2.y - d.through.y) * uy;
    expectPoint(dim["defpoint"], {d.through.x + along * ux, d.through.y + along * uy, 0}, what);
    // Only the distance along the direction counts. For (0, 1500) to (2000, 0) at 0°, the
    // measurement is 2000.
    const double measured = std::abs((d.ext2.x - d.ext1.x) * ux + (d.ext2.y - d.ext1.y) * uy);
    EXPECT_NEAR(dim["measurement"].toDouble(), measured, kTol) << what;
    EXPECT_NEAR(dim["angle"].toDouble(), d.angleDeg, 1e-6) << what;
    EXPECT_EQ(dim["dimstyle"].toString(), "VeskDim") << what;
    // The override must point at the handle the read-back file gives the text style "Dimensional",
    // so the handle is looked up rather than fixed.
    const QString styleHandle = drawing["style_handles"].toObject()["Dimensional"].toString();
    // Pairs of a variable code (1070) and its value, inside the brace markers. The arrays are
    // compared whole, so the order matters as well as the values. The scale is h / 5; for example,
    // h = 150 gives 30.
    const QJsonArray properties{
        QJsonArray{1000, "DSTYLE"}, QJsonArray{1002, "{"},
        QJsonArray{1070, 340},      QJsonArray{1005, styleHandle}, // text style
        QJsonArray{1070, 41},       QJsonArray{1040, 4},           // arrowhead size
        QJsonArray{1070, 147},      QJsonArray{1040, 1},           // text gap
        QJsonArray{1070, 140},      QJsonArray{1040, 5},           // text height
        QJsonArray{1070, 40},       QJsonArray{1040, h / 5},       // scale factor
        QJsonArray{1070, 73},       QJsonArray{1070, 0},           // not aligned inside
        QJsonArray{1070, 174},      QJsonArray{1070, 1},           // text inside
        QJsonArray{1070, 271},      QJsonArray{1070, 0},           // no decimals
        QJsonArray{1002, "}"}};
    EXPECT_EQ(dim["overrides"].toArray(), properties) << what;
}

// Expects, in file order: each member's line and its force label, the dimensions, the caption at
// twice the label height, then for each support a shaft, two head lines and a reaction label.
void checkForceScheme(EntityCursor& file, const ExpectedScheme& s, const FrameValues& f,
                      const TrussResult& r, const QJsonObject& drawing)
{
    for (std::size_t k = 0; k < s.members.size(); ++k) {
        const ExpectedMember& m = s.members[k];
        const std::string what = "force scheme member " + std::to_string(k + 1);
        expectLine(file, m.p1, m.p2, what);
        // valign 1 makes the force label stand on the member's midpoint, rotated with the member.
        expectText(file, forceText(m.force), middle(m), m.rotationDeg, f.h, 1, what);
    }
    for (std::size_t k = 0; k < s.dimensions.size(); ++k)
        expectDimension(file, s.dimensions[k], drawing, f.h, s.dimensionFloor,
                        "force scheme dimension " + std::to_string(k + 1));
    expectText(file, s.caption, s.captionAt, 0, 2 * f.h, 1, "force scheme caption");

    // The reaction arrows point up at the upper chord's ends.
    const double top = f.forceTop();
    // Ra is labelled 6h to the left of x = 0 and Rb 7h to the right of L, both at half the truss
    // height. These labels use formatNumber, not the two-decimal force format.
    const struct {
        double x;
        std::string text;
        Point3 textAt;
    } supports[] = {{0, "Ra = " + formatNumber(r.Ra), {-6 * f.h, top - f.H / 2, 0}},
                    {f.L, "Rb = " + formatNumber(r.Rb), {f.L + 7 * f.h, top - f.H / 2, 0}}};
    for (const auto& support : supports) {
        const Point3 node{support.x, top, 0};
        expectLine(file, node, {support.x, top - f.H / 2, 0}, support.text + " shaft");
        // Both head lines start at the node, which makes the node the arrow's tip. With H = 1500
        // the heads reach x ± 187.5 at 1312.5, and the shaft reaches down to 750.
        expectLine(file, node, {support.x - f.H / 8, top - f.H / 8, 0}, support.text + " head");
        expectLine(file, node, {support.x + f.H / 8, top - f.H / 8, 0}, support.text + " head");
        expectText(file, support.text, support.textAt, 0, 1.5 * f.h, 1, support.text);
    }
}

// Each member gives one line and two texts at the same midpoint and rotation: the length hanging
// below it (valign 3) and the section standing on it (valign 1). This scheme has no reaction
// arrows.
void checkGeometryScheme(EntityCursor& file, const ExpectedScheme& s, const FrameValues& f,
                         const SectionSet& sections, const QJsonObject& drawing)
{
    for (std::size_t k = 0; k < s.members.size(); ++k) {
        const ExpectedMember& m = s.members[k];
        const std::string what = "geometry scheme member " + std::to_string(k + 1);
        expectLine(file, m.p1, m.p2, what);
        expectText(file, lengthText(m.lengthM), middle(m), m.rotationDeg, f.h, 3, what + " length");
        // The section label comes from the report's section table, looked up by the member's
        // group.
        expectText(file, sectionText(sections[m.section]), middle(m), m.rotationDeg, f.h, 1,
                   what + " section");
    }
    for (std::size_t k = 0; k < s.dimensions.size(); ++k)
        expectDimension(file, s.dimensions[k], drawing, f.h, s.dimensionFloor,
                        "geometry scheme dimension " + std::to_string(k + 1));
    expectText(file, s.caption, s.captionAt, 0, 2 * f.h, 1, "geometry scheme caption");
}

// The entities of a type per scheme and layer, the force scheme lying below
// 2H + 4h and the geometry scheme above.
void checkCounts(const QJsonObject& file, const ExpectedDrawing& e, const FrameValues& f)
{
    // The split lies between the force scheme, whose top is at H, and the geometry scheme, whose
    // lower chord is at 3H + 8h. With H = 1500 and h = 150, the split is 3600; the force caption
    // at 2625 falls below it and the geometry chord at 5700 falls above it.
    const double split = 2 * f.H + 4 * f.h;
    std::map<std::pair<bool, QString>, int> found;
    for (const QJsonValue& v : file["entities"].toArray()) {
        const QJsonObject entity = v.toObject();
        const QString type = entity["type"].toString();
        // A line is placed by its start, a text by its alignment point, and anything else by
        // defpoint2.
        const char* key = type == "LINE" ? "start" : type == "TEXT" ? "align_point" : "defpoint2";
        const bool force = pointOf(entity[key]).y < split;
        // The key pairs the side with "type on layer", so an entity of another type or layer adds
        // a key the expected map lacks.
        ++found[{force, type + " on " + entity["layer"].toString()}];
    }
    // The two reaction arrows add 6 lines and 2 texts to the force scheme. For type 4 with n = 10,
    // m = 29 gives 35 lines and 32 texts below the split, and 59 texts above it.
    const int m = e.memberCount, d = e.dimensionCount;
    const std::map<std::pair<bool, QString>, int> expected{
        {{true, "LINE on Main"}, m + 6},          // members, two reaction arrows
        {{true, "TEXT on Dimension"}, m + 3},     // forces, caption, two reactions
        {{true, "DIMENSION on Dimension"}, d},
        {{false, "LINE on Main"}, m},
        {{false, "TEXT on Dimension"}, 2 * m + 1}, // lengths, sections, caption
        {{false, "DIMENSION on Dimension"}, d},
    };
    EXPECT_EQ(found, expected);
    // The type's own tables must also match its count formulas, so a table missing a member fails
    // here even if the export agrees with that table.
    EXPECT_EQ(e.force.members.size(), static_cast<std::size_t>(m));
    EXPECT_EQ(e.geometry.members.size(), static_cast<std::size_t>(m));
    EXPECT_EQ(e.force.dimensions.size(), static_cast<std::size_t>(d));
    EXPECT_EQ(e.geometry.dimensions.size(), static_cast<std::size_t>(d));
}

} // namespace

// Converts the report's metres to millimetres; the label height h is a tenth of H. For example, a
// height of 1.5 gives H = 1500 and h = 150.
FrameValues::FrameValues(const ReportCopies& c)
    : L(c.ReportInput.Span * 1000), H(c.ReportInput.Height * 1000),
      a0(c.ReportInput.SupportPanelLength * 1000), d(c.ReportResult.PanelLength * 1000),
      h(0.1 * H), n(c.ReportInput.PanelCount)
{
}

void expectEquilibrium(const std::vector<ExpectedMember>& members,
                       const std::vector<NodeLoad>& loads, const TrussResult& result, double L,
                       double supportY)
{
    // Nodes by their coordinates in hundredths of a millimetre.
    using Key = std::pair<long long, long long>;
    // Coordinates are rounded to hundredths of a millimetre, so member ends computed by different
    // arithmetic land on the same node.
    const auto key = [](const Point3& p) {
        return Key{std::llround(p.x * 100), std::llround(p.y * 100)};
    };
    std::map<Key, std::pair<double, double>> sum;
    for (const ExpectedMember& m : members) {
        const double dx = m.p2.x - m.p1.x, dy = m.p2.y - m.p1.y;
        const double length = std::hypot(dx, dy);
        // A member in tension pulls each of its nodes towards the other.
        auto& a = sum[key(m.p1)];
        a.first += m.force * dx / length;
        a.second += m.force * dy / length;
        auto& b = sum[key(m.p2)];
        b.first -= m.force * dx / length;
        b.second -= m.force * dy / length;
    }
    for (const NodeLoad& load : loads) {
        // Uses count before indexing, so a load off every node is reported instead of creating a
        // new node. ASSERT leaves the function on the first such load.
        ASSERT_TRUE(sum.count(key(load.at))) << "a load beside the truss at x = " << load.at.x;
        // Loads act downwards, so they are subtracted from the vertical sum.
        sum[key(load.at)].second -= load.load;
    }
    // Reactions act upwards at the two supports. If no member ends there, operator[] creates the
    // node, and its nonzero sum then fails.
    sum[key({0, supportY, 0})].second += result.Ra;
    sum[key({L, supportY, 0})].second += result.Rb;
    for (const auto& [node, force] : sum) {
        EXPECT_NEAR(force.first, 0, 1e-6) << "node at x = " << node.first / 100.0 << ", y = "
                                          << node.second / 100.0;
        EXPECT_NEAR(force.second, 0, 1e-6) << "node at x = " << node.first / 100.0 << ", y = "
                                           << node.second / 100.0;
    }
}

void checkDrawing(const ReportCopies& copies, const ExpectedDrawing& expected,
                  const QJsonObject& file)
{
    const FrameValues f(copies);
    // A file with audit errors stops the check here and prints the audit as JSON.
    ASSERT_TRUE(file["audit"].toObject()["errors"].toArray().isEmpty())
        << QJsonDocument(file["audit"].toObject()).toJson().toStdString();
    // The counts do not depend on order; the cursor that follows also requires the force scheme's
    // entities to come before the geometry scheme's.
    checkCounts(file, expected, f);

    EntityCursor entities(file);
    checkForceScheme(entities, expected.force, f, copies.ReportResult, file);
    checkGeometryScheme(entities, expected.geometry, f, copies.ReportSections, file);
    EXPECT_EQ(entities.left(), 0) << "entities beyond both schemes";

    const QJsonObject header = file["header"].toObject();
    // The header's scale must match the h / 5 used in each dimension's overrides.
    EXPECT_NEAR(header["$DIMSCALE"].toDouble(), f.h / 5, kTol);
    EXPECT_EQ(header["$CLAYER"].toString(), "Main");
}

ReportCopies unevenlyLoaded(const TrussShape& shape)
{
    // Upper loads grow by 0.25 from 1, and lower loads grow quadratically: 0.5, 0.6, 0.9, 1.4 and
    // so on. The result is then recomputed from these loads with a silent sink.
    ReportCopies copies = reportedTruss(shape);
    TrussInput& in = copies.ReportInput;
    for (std::size_t k = 0; k < in.Pup.size(); ++k)
        in.Pup[k] = 1 + 0.25 * static_cast<double>(k);
    for (std::size_t k = 0; k < in.Pdwn.size(); ++k)
        in.Pdwn[k] = 0.5 + 0.1 * static_cast<double>(k * k);
    SilentSink sink;
    copies.ReportResult = CalcNorvex(in, sink);
    EXPECT_TRUE(copies.ReportResult.EquilibriumOk);
    return copies;
}

std::vector<QJsonObject> exportAll(const std::vector<ReportCopies>& trusses,
                                   const QString& folder, RecordingMessages& messages)
{
    QStringList paths;
    for (const ReportCopies& copies : trusses) {
        // Each truss gets its own command object, and so its own drawing. The file path is the
        // folder joined with the drawing's name plus ".dxf".
        CadExportCommand command({}, nullptr);
        command.run(copies);
        paths << QDir(folder).filePath(QString::fromStdString(command.drawing()->Name()) +
                                       ".dxf");
    }
    // Messages are checked once, after all exports. readBack receives the paths in input order, so
    // each returned file matches its truss by index.
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('\n').toStdString();
    return readBack(paths);
}

} // namespace pellidor::cadtest
