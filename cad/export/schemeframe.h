// What the scheme drawings of every truss type share: the working quantities
// and the engine's chord layout in millimetres, the base point, walks along
// the chords, member labels, dimensions with their properties, captions and
// reaction arrows.
#pragma once

#include "acadclass.h"
#include "engine.h"
#include "messages.h"

#include <functional>
#include <string>
#include <vector>

namespace pellidor {

// Pi to 11 decimals, which the schemes turn their angles with: the drawings'
// coordinates follow from it.
inline constexpr double kSchemePi = 3.14159265359;
inline constexpr const char* kSchemeErrorTitle = "AutoCAD Export";
inline constexpr const char* kForceCaption = " Схема усилий";

enum class SchemeKind { Force, Geometry };

struct SchemeFrame {
    double L = 0, H = 0, a0 = 0, d = 0; // mm
    int n = 0;
    double alpha = 0, beta = 0;         // rad
    double h = 0;                       // label height, 0.1 H
    PointArray B;                       // left end of the upper chord
    TrussLayout layout;                 // the type's chords, mm
    double low() const { return B.y() - H; } // the lower chord's y
};

SchemeFrame schemeFrame(const TrussInput& input, const TrussResult& result, SchemeKind kind);

// The whole number nearest to x, halves to the even neighbour.
int nearest(double x);

// The force lists of a result.
enum class ForceList { UpperChord, LowerChord, Diagonals, Verticals };
const std::vector<double>& forceList(const TrussResult& result, ForceList list);

// One member as a truss type's walk gives it: where its force comes from
// (force scheme), its section and length (geometry scheme), its label's
// rotation.
struct SchemeMember {
    ForceList list;
    int element;           // in its force list, from 1
    SectionGroup section;
    double lengthMetres;
    double rotation;
};

// The members of each group, as the schemes label them.
SchemeMember upperChordMember(int i, double lengthMm);
SchemeMember lowerChordMember(int i, double lengthMm);
SchemeMember verticalMember(int i, double heightMm);
// Diagonal i of 1 .. last: the first and the last are the support diagonals,
// with their own section and length.
SchemeMember diagonalMember(const TrussResult& result, int i, int last, double rotation);

// Hands one member, from P1 to P2, to the scheme being drawn.
using DrawMember =
    std::function<void(const PointArray& P1, const PointArray& P2, const SchemeMember& m)>;

// The panels of a chord at the height y, left to right, each starting where
// the last one ended; i counts them from 1.
using DrawPanel =
    std::function<void(const PointArray& P1, const PointArray& P2, int i, double length)>;
void walkChord(const ChordLayout& chord, double y, const DrawPanel& draw);
// The x of every node of a chord, left to right, each one panel on from the
// last, as walkChord reaches them.
std::vector<double> walkedNodes(const ChordLayout& chord);

// The members of the upper chord, and of the lower chord (type 1 ends its
// lower chord its own way).
void upperChord(const SchemeFrame& f, const DrawMember& draw);
void lowerChord(const SchemeFrame& f, const DrawMember& draw);
// A post at every lower node, from the upper chord down.
void postsAtLowerNodes(const SchemeFrame& f, const DrawMember& draw);
// The diagonals of types 1 and 2: the left support diagonal, the inner ones
// falling towards mid-span from the left, those rising from mid-span to the
// right, the right support diagonal.
void diagonalsTowardsMidSpan(const SchemeFrame& f, const TrussResult& r, const DrawMember& draw);

class SchemeDrawer;

// What a truss type fills into the frame: its members in drawing order, its
// dimensions and its captions.
struct SchemeLayout {
    void (*members)(const SchemeFrame&, const TrussResult&, const DrawMember&);
    void (*dimensions)(const SchemeFrame&, SchemeDrawer&);
    double forceCaptionAt;       // k of B.y + k h
    const char* geometryCaption;
    double geometryCaptionAt;
    bool geometrySetsDimScale;   // else the force scheme drawn just before has set it
    // Raises when the truss cannot be drawn as this type (nullptr: any).
    void (*refuse)(const SchemeFrame&) = nullptr;
};

// The two scheme procedures of a type, each under its own error trap.
void drawForceScheme(const SchemeLayout& layout, const TrussInput& input,
                     const TrussResult& result, const ObjRef<AcadModelSpace>& space);
void drawGeometryScheme(const SchemeLayout& layout, const TrussInput& input,
                        const TrussResult& result, const SectionSet& sections,
                        const ObjRef<AcadModelSpace>& space);

// Draws with one wrapper instance and one dimension variable, as each scheme
// procedure does: after a failed dimension the property set goes to the
// previous dimension, or, with none yet, fails with "object not set".
class SchemeDrawer {
public:
    SchemeDrawer(const ObjRef<AcadModelSpace>& space, const SchemeFrame& frame)
        : space_(space), f_(frame)
    {
    }
    // DIMSCALE of the drawing: the scheme's label height / 5.
    void setDimScale();
    void forceMember(const PointArray& P1, const PointArray& P2, const TrussResult& result,
                     const SchemeMember& m);
    void geometryMember(const PointArray& P1, const PointArray& P2, const SectionSet& sections,
                        const SchemeMember& m);
    // A dimension and its property set.
    void dimension(const PointArray& P1, const PointArray& P2, const PointArray& D, double angle);
    // A horizontal dimension of one panel, its text mid-panel at rowY.
    void panelDimension(const PointArray& P1, const PointArray& P2, double rowY);
    // A dimension of every panel of a chord at the height y, the texts at
    // rowY; gives the chord's last node.
    PointArray panelRow(const ChordLayout& chord, double y, double rowY);
    // The caption at (L / 2, B.y + k h), twice the label height.
    void caption(const std::string& text, double k);
    // The reaction arrows at the upper chord's ends with their "Ra = " and
    // "Rb = " texts.
    void reactionArrows(double Ra, double Rb);

private:
    clsAutoCAD acad_;
    ObjRef<AcadModelSpace> space_;
    SchemeFrame f_;
    ObjRef<AcadDimRotated> objDim_;
};

// A scheme procedure's body under its error trap.
template <class Body>
void schemeProcedure(Body&& body)
{
    trapVoid(Messages::instance(), kSchemeErrorTitle, std::forward<Body>(body));
}

} // namespace pellidor
