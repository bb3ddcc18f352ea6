// The scheme dispatchers and the drawing frame every truss type works in.
#include "schemes.h"

#include "messages.h"
#include "schemeframe.h"

#include <array>
#include <cmath>

namespace pellidor {

namespace {

constexpr const char* kDispatchTitle = "Norvex's error";
constexpr const char* kUnknownType = "Неизвестный тип фермы, расчет не возможен ";

// Truss types that have no drawing of their own draw nothing.
void noForceScheme(const TrussInput&, const TrussResult&, const ObjRef<AcadModelSpace>&) {}
void noGeometryScheme(const TrussInput&, const TrussResult&, const SectionSet&,
                      const ObjRef<AcadModelSpace>&)
{
}

// Indexed by truss type minus 1, so types 5 to 10 reach the empty procedures and draw nothing
// without any message.
constexpr std::array<ForceSchemeProc, 10> kForceSchemes{
    DrawForceScheme1, DrawForceScheme2, DrawForceScheme3, DrawForceScheme4, noForceScheme,
    noForceScheme,    noForceScheme,    noForceScheme,    noForceScheme,    noForceScheme};
constexpr std::array<GeometrySchemeProc, 10> kGeometrySchemes{
    DrawGeometryScheme1, DrawGeometryScheme2, DrawGeometryScheme3, DrawGeometryScheme4,
    noGeometryScheme,    noGeometryScheme,    noGeometryScheme,    noGeometryScheme,
    noGeometryScheme,    noGeometryScheme};

template <class Call>
void dispatch(int trussType, Call call)
{
    MessageSink& sink = Messages::instance();
    trapVoid(sink, kDispatchTitle, [&] {
        // A type outside 1 to 10 gets a critical message instead of a drawing; DrawForceScheme and
        // DrawGeometryScheme each show it, so one export of such a type shows it twice.
        if (trussType < 1 || trussType > 10) {
            sink.show(kUnknownType, kDispatchTitle, MsgIcon::Critical);
            return;
        }
        // Here trussType is in 1..10, so the index is in 0..9, within both tables.
        call(static_cast<std::size_t>(trussType - 1));
    });
}

} // namespace

void DrawForceScheme(const TrussInput& Input, const TrussResult& Result,
                     const ObjRef<AcadModelSpace>& ModelSpace)
{
    dispatch(Input.TrussType,
             [&](std::size_t i) { kForceSchemes[i](Input, Result, ModelSpace); });
}

void DrawGeometryScheme(const TrussInput& Input, const TrussResult& Result,
                        const SectionSet& Sections, const ObjRef<AcadModelSpace>& ModelSpace)
{
    dispatch(Input.TrussType,
             [&](std::size_t i) { kGeometrySchemes[i](Input, Result, Sections, ModelSpace); });
}

// ---- The frame --------------------------------------------------------------

SchemeFrame schemeFrame(const TrussInput& input, const TrussResult& result, SchemeKind kind)
{
    SchemeFrame f;
    // Input lengths are in metres and the drawing works in millimetres: a span of 18 becomes
    // 18000.
    f.L = input.Span * 1000;
    f.H = input.Height * 1000;
    f.a0 = input.SupportPanelLength * 1000;
    f.d = result.PanelLength * 1000;
    f.n = input.PanelCount;
    f.alpha = result.Alpha;
    f.beta = result.Beta;
    // Label height is a tenth of the truss height: H = 3000 gives h = 300.
    f.h = 0.1 * f.H;
    // The force scheme's upper chord is at y = H and its lower chord at 0. The geometry scheme is
    // raised to 4H + 8h: with H = 3000 and h = 300 its chords are at 14400 and 11400, above the
    // force scheme's captions.
    f.B = kind == SchemeKind::Force ? PointArray(0, f.H, 0) : PointArray(0, f.H * 4 + 8 * f.h, 0);
    // When the engine gives no layout for the type, a default-constructed TrussLayout takes its
    // place rather than failing here.
    f.layout = trussLayout(input.TrussType, f.n, f.L, f.a0, f.d).value_or(TrussLayout{});
    return f;
}

int nearest(double x)
{
    // Under the default rounding mode nearbyint rounds halves to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4, while 3.0 stays 3.
    return static_cast<int>(std::nearbyint(checkedValue(x)));
}

const std::vector<double>& forceList(const TrussResult& result, ForceList list)
{
    switch (list) {
    case ForceList::UpperChord: return result.UpperChordForces;
    case ForceList::LowerChord: return result.LowerChordForces;
    case ForceList::Diagonals: return result.DiagonalForces;
    // Verticals, and any value not matched above, reach the final return and get the vertical
    // forces.
    case ForceList::Verticals: break;
    }
    return result.VerticalForces;
}

SchemeMember upperChordMember(int i, double lengthMm)
{
    // The geometry label shows metres (6000 mm gives 6), and chord labels lie horizontal.
    return {ForceList::UpperChord, i, SectionGroup::UpperChord, lengthMm / 1000, 0.0};
}

SchemeMember lowerChordMember(int i, double lengthMm)
{
    return {ForceList::LowerChord, i, SectionGroup::LowerChord, lengthMm / 1000, 0.0};
}

SchemeMember verticalMember(int i, double heightMm)
{
    // Vertical labels are turned a quarter turn to run along the post.
    return {ForceList::Verticals, i, SectionGroup::Verticals, heightMm / 1000, kSchemePi / 2};
}

SchemeMember diagonalMember(const TrussResult& result, int i, int last, double rotation)
{
    // The first and last diagonals take the support section and length. Every other diagonal takes
    // the result's DiagonalLength, whatever its drawn endpoints.
    const bool support = i == 1 || i == last;
    return {ForceList::Diagonals, i,
            support ? SectionGroup::SupportDiagonals : SectionGroup::Diagonals,
            support ? result.SupportDiagonalLength : result.DiagonalLength, rotation};
}

void walkChord(const ChordLayout& chord, double y, const DrawPanel& draw)
{
    // P2 starts as a copy of P1 so that its y and z stay at the chord's height; only x is
    // advanced. With zero panels nothing is drawn.
    PointArray P1(chord.start, y, 0);
    PointArray P2 = P1;
    for (int i = 0; i < chord.panels; ++i) {
        P2.x() = P1.x() + chord.panelLength(i);
        draw(P1, P2, i + 1, chord.panelLength(i));
        P1 = P2;
    }
}

std::vector<double> walkedNodes(const ChordLayout& chord)
{
    // The result holds panels + 1 entries, the start included: panels of 3000 and 3000 from 0 give
    // 0, 3000 and 6000.
    std::vector<double> x{chord.start};
    for (int i = 0; i < chord.panels; ++i)
        x.push_back(x.back() + chord.panelLength(i));
    return x;
}

void upperChord(const SchemeFrame& f, const DrawMember& draw)
{
    walkChord(f.layout.upper, f.B.y(),
              [&](const PointArray& P1, const PointArray& P2, int i, double length) {
                  draw(P1, P2, upperChordMember(i, length));
              });
}

void lowerChord(const SchemeFrame& f, const DrawMember& draw)
{
    walkChord(f.layout.lower, f.low(),
              [&](const PointArray& P1, const PointArray& P2, int i, double length) {
                  draw(P1, P2, lowerChordMember(i, length));
              });
}

void postsAtLowerNodes(const SchemeFrame& f, const DrawMember& draw)
{
    // There is one post at each node, both chord ends included, numbered from 1, and each is the
    // full height H.
    const std::vector<double> nodes = walkedNodes(f.layout.lower);
    for (std::size_t k = 0; k < nodes.size(); ++k)
        draw(PointArray(nodes[k], f.B.y(), 0), PointArray(nodes[k], f.low(), 0),
             verticalMember(static_cast<int>(k) + 1, f.H));
}

void drawForceScheme(const SchemeLayout& layout, const TrussInput& input,
                     const TrussResult& result, const ObjRef<AcadModelSpace>& space)
{
    schemeProcedure([&] {
        // The refusal runs before a drawer exists, so a refused truss draws nothing. Its raised
        // error is caught by the procedure's trap and shown under "AutoCAD Export".
        const SchemeFrame f = schemeFrame(input, result, SchemeKind::Force);
        if (layout.refuse)
            layout.refuse(f);
        SchemeDrawer draw(space, f);
        // The force scheme always sets DIMSCALE; a geometry scheme sets it only when its layout
        // asks.
        draw.setDimScale();
        // Members go first, then dimensions, the caption and the reaction arrows. Each member's
        // force comes from the result's list named by the member.
        layout.members(f, result, [&](const PointArray& P1, const PointArray& P2,
                                      const SchemeMember& m) { draw.forceMember(P1, P2, result, m); });
        layout.dimensions(f, draw);
        draw.caption(kForceCaption, layout.forceCaptionAt);
        draw.reactionArrows(result.Ra, result.Rb);
    });
}

void drawGeometryScheme(const SchemeLayout& layout, const TrussInput& input,
                        const TrussResult& result, const SectionSet& sections,
                        const ObjRef<AcadModelSpace>& space)
{
    schemeProcedure([&] {
        const SchemeFrame f = schemeFrame(input, result, SchemeKind::Geometry);
        if (layout.refuse)
            layout.refuse(f);
        SchemeDrawer draw(space, f);
        if (layout.geometrySetsDimScale)
            draw.setDimScale();
        layout.members(f, result,
                       [&](const PointArray& P1, const PointArray& P2, const SchemeMember& m) {
                           draw.geometryMember(P1, P2, sections, m);
                       });
        layout.dimensions(f, draw);
        draw.caption(layout.geometryCaption, layout.geometryCaptionAt);
    });
}

void SchemeDrawer::setDimScale()
{
    // With H = 3000, h = 300 and DIMSCALE = 60, dimension texts of height 5 come out at 300, the
    // label height.
    space_->Document()->SetVariable("DIMSCALE", f_.h / 5);
}

void SchemeDrawer::forceMember(const PointArray& P1, const PointArray& P2,
                               const TrussResult& result, const SchemeMember& m)
{
    // Element counts from 1 within its force list, as each truss type numbers its members.
    const double force = at1(forceList(result, m.list), m.element);
    ObjRef<AcadLine> line;
    ObjRef<AcadText> text;
    // The line and text handles are local, so nothing drawn here is kept by the drawer.
    acad_.DrawLineAndText(space_, P1, P2, force, m.rotation, f_.h, line, text);
}

void SchemeDrawer::geometryMember(const PointArray& P1, const PointArray& P2,
                                  const SectionSet& sections, const SchemeMember& m)
{
    // Sections are picked by group, so both support diagonals share one section distinct from the
    // inner diagonals'.
    const MemberSection& section = sections[m.section];
    ObjRef<AcadLine> line;
    ObjRef<AcadText> text;
    acad_.DrawLineAnd2Text(space_, P1, P2, m.lengthMetres, section.Profile.Name, m.rotation, f_.h,
                           section.Paired, line, text);
}

void SchemeDrawer::dimension(const PointArray& P1, const PointArray& P2, const PointArray& D,
                             double angle)
{
    // DrawDimension fills objDim_, and the property sets below all go to that one shared variable.
    acad_.DrawDimension(space_, P1, P2, D, angle, objDim_);
    objDim_->setTextStyle("Dimensional");
    objDim_->setArrowheadSize(4);
    objDim_->setTextGap(1);
    objDim_->setTextHeight(5);
    // The scale factor h / 5 matches DIMSCALE, so text height 5 and arrowhead 4 grow with the
    // truss height.
    objDim_->setScaleFactor(f_.h / 5);
    objDim_->setTextInsideAlign(false);
    objDim_->setTextInside(true);
    objDim_->setPrimaryUnitsPrecision(0);
}

void SchemeDrawer::panelDimension(const PointArray& P1, const PointArray& P2, double rowY)
{
    // Angle 0 measures the horizontal distance only, even when P1 and P2 differ in height.
    dimension(P1, P2, PointArray((P1.x() + P2.x()) / 2, rowY, 0), 0);
}

PointArray SchemeDrawer::panelRow(const ChordLayout& chord, double y, double rowY)
{
    // With zero panels the callback never runs, so the chord start at y is returned.
    PointArray last(chord.start, y, 0);
    walkChord(chord, y, [&](const PointArray& P1, const PointArray& P2, int, double) {
        panelDimension(P1, P2, rowY);
        last = P2;
    });
    return last;
}

void SchemeDrawer::caption(const std::string& text, double k)
{
    // With k = 5 and h = 300 the caption sits 1500 above the upper chord, at mid-span and twice
    // the label height.
    const PointArray D(f_.L / 2, f_.B.y() + k * f_.h, 0);
    ObjRef<AcadText> made;
    acad_.DrawText(space_, D, text, 0, f_.h + f_.h, made);
}

void SchemeDrawer::reactionArrows(double Ra, double Rb)
{
    const double H = f_.H;
    const double y = f_.B.y();
    const struct {
        double xs;
        PointArray textAt;
        std::string text;
    } ends[] = {
        {0, PointArray(-6 * f_.h, y - H / 2, 0), "Ra = " + formatNumber(Ra)},
        {f_.L, PointArray(f_.L + 7 * f_.h, y - H / 2, 0), "Rb = " + formatNumber(Rb)},
    };
    for (const auto& end : ends) {
        const PointArray N(end.xs, y, 0);
        ObjRef<AcadLine> line;
        // The shaft runs from the upper chord end down H/2. The two heads run from the same node
        // to H/8 either side and H/8 lower, so the arrow points up at the node: with H = 3000 the
        // shaft is 1500 and the heads end at ±375, 375 down.
        acad_.DrawLine(space_, N, PointArray(end.xs, y - H / 2, 0), line);
        acad_.DrawLine(space_, N, PointArray(end.xs - H / 8, y - H / 8, 0), line);
        acad_.DrawLine(space_, N, PointArray(end.xs + H / 8, y - H / 8, 0), line);
        ObjRef<AcadText> text;
        acad_.DrawText(space_, end.textAt, end.text, 0, 1.5 * f_.h, text);
    }
}

} // namespace pellidor
