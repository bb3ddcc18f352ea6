// What the scheme drawings of every truss type share: the working quantities
// in millimetres, the base point, member labels, dimensions with their
// properties, captions and reaction arrows.
#pragma once

#include "acadclass.h"
#include "engine.h"
#include "messages.h"

#include <string>
#include <vector>

namespace pellidor {

// The constant the schemes have always turned their angles with.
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
