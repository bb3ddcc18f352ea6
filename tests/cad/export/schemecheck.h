// What an exported truss drawing must hold, written by each truss type's test
// from the truss's own geometry, and the check of a DXF file read back with
// ezdxf against it: every entity in drawing order, the counts per scheme and
// layer, the labels, dimensions, captions and reaction arrows.
#pragma once

#include "cadfixtures.h"

#include <limits>
#include <string>
#include <vector>

namespace pellidor::cadtest {

// A member as the schemes show it: its end points in drawing direction, its
// label's rotation, its force (force scheme), length and section (geometry
// scheme).
struct ExpectedMember {
    Point3 p1, p2;
    double rotationDeg;
    double force;
    double lengthM;
    SectionGroup section;
};

// A rotated dimension: what it measures, the point its line passes through.
struct ExpectedDimension {
    Point3 ext1, ext2, through;
    double angleDeg;
};

struct ExpectedScheme {
    std::vector<ExpectedMember> members;       // in drawing order
    std::vector<ExpectedDimension> dimensions; // in drawing order
    std::string caption;
    Point3 captionAt;
    // No point of a dimension (its text's middle too) lies below this.
    double dimensionFloor = -std::numeric_limits<double>::infinity();
};

// Both schemes of one truss, and what the counts must be (the formulas of
// the truss type, checked against the tables too).
struct ExpectedDrawing {
    ExpectedScheme force, geometry;
    int memberCount = 0;
    int dimensionCount = 0;
};

// A load on a node of the truss, t, downwards.
struct NodeLoad {
    Point3 at;
    double load;
};

// Node by node, the members' forces with the node loads and the reactions at
// the supports (0, supportY) and (L, supportY) must be in equilibrium: proof
// that a table gives every member the force of the member at its place.
void expectEquilibrium(const std::vector<ExpectedMember>& members,
                       const std::vector<NodeLoad>& loads, const TrussResult& result, double L,
                       double supportY);

// The report's values of the frame: millimetres and the label height.
// Degrees per radian.
inline constexpr double kDeg = 180.0 / 3.14159265358979323846;

struct FrameValues {
    double L, H, a0, d, h;
    int n;
    explicit FrameValues(const ReportCopies& c);
    // Upper node k = 0 .. n of a truss with end panels a0 and inner panels d.
    double endPanelNode(int k) const
    {
        return k == 0 ? 0 : k == n ? 2 * a0 + (n - 2) * d : a0 + (k - 1) * d;
    }
    double forceTop() const { return H; }
    double geometryTop() const { return 4 * H + 8 * h; }
};

void checkDrawing(const ReportCopies& copies, const ExpectedDrawing& expected,
                  const QJsonObject& file);

// The copies of a truss with loads that differ from node to node on both
// chords, so no member's force equals its mirror image's.
ReportCopies unevenlyLoaded(const TrussShape& shape);

// What the test of a truss type expects of one truss: its drawing, and for
// the equilibrium check the force scheme's members, the node loads and the
// height of the supports in the force scheme.
struct ExpectedTruss {
    ExpectedDrawing drawing;
    std::vector<ExpectedMember> forceMembers;
    std::vector<NodeLoad> loads;
    double supportY = 0;
};

// Each truss type's own table of its members (scheme_typeN_test.cpp).
ExpectedTruss expectedType1(const ReportCopies& copies);
ExpectedTruss expectedType2(const ReportCopies& copies);
ExpectedTruss expectedType3(const ReportCopies& copies);
ExpectedTruss expectedType4(const ReportCopies& copies);

// Exports each truss through the editor's command into its own drawing and
// reads the files back; fails the test on any message.
std::vector<QJsonObject> exportAll(const std::vector<ReportCopies>& trusses,
                                   const QString& folder, RecordingMessages& messages);

} // namespace pellidor::cadtest
