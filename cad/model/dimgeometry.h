// Where the parts of a rotated linear dimension and of a single-line text lie:
// one computation that the drawing view, the drawing's extents and the DXF
// dimension blocks all use, so that what is shown and what is saved agree.
#pragma once

#include "drawingobjects.h"

#include <array>
#include <string>

namespace pellidor {

// The dimension values that shape a dimension: those of its style with the
// dimension's own overrides applied. Sizes are drawing units before scaling.
struct DimValues {
    double scale = 1.0;   // DIMSCALE
    double arrow = 2.5;   // DIMASZ
    double extOffset = 0.625; // DIMEXO
    double baselineSpacing = 3.75; // DIMDLI
    double extExtension = 1.25; // DIMEXE
    double textHeight = 2.5; // DIMTXT
    double gap = 0.625;   // DIMGAP
    int textAbove = 1;    // DIMTAD: 0 centred on the line, else above it
    int textInsideHorizontal = 0; // DIMTIH
    int textOutsideHorizontal = 0; // DIMTOH
    int textInside = 0;   // DIMTIX
    int decimals = 2;     // DIMDEC
    std::string textStyle = "Standard"; // DIMTXSTY
    std::string arrowBlock;             // DIMBLK, empty: closed filled

    friend bool operator==(const DimValues&, const DimValues&) = default;
};

struct Segment {
    Point3 from, to;
};

struct DimensionGeometry {
    double measurement = 0.0;
    std::string text;           // the measurement with its decimals
    bool hasExtLine1 = false, hasExtLine2 = false;
    Segment extLine1, extLine2;
    Segment dimLine;            // from the first to the second extension line
    std::array<Point3, 3> arrow1{}, arrow2{}; // filled triangles, tip first
    Point3 textMiddle;          // middle centre of the text
    double textRotation = 0.0;  // rad
    double textHeight = 0.0;    // scaled
};

// The geometry of a rotated dimension measuring ext1-ext2 along the direction
// rotation (rad), its dimension line through dimLinePoint.
DimensionGeometry rotatedDimensionGeometry(const Point3& ext1, const Point3& ext2,
                                           const Point3& dimLinePoint, double rotation,
                                           const DimValues& values);

// A measured length as dimension text: the given decimals, a point as the
// decimal separator.
std::string dimensionText(double measurement, int decimals);

// Text alignments as the drawing application numbers them.
enum TextAlignment {
    AlignLeft = 0, AlignCenter = 1, AlignRight = 2, AlignAligned = 3, AlignMiddle = 4,
    AlignFit = 5, AlignTopLeft = 6, AlignTopCenter = 7, AlignTopRight = 8,
    AlignMiddleLeft = 9, AlignMiddleCenter = 10, AlignMiddleRight = 11,
    AlignBottomLeft = 12, AlignBottomCenter = 13, AlignBottomRight = 14,
};
inline constexpr int kLastTextAlignment = AlignBottomRight;

// Horizontal part of an alignment: 0 left, 1 centre, 2 right.
int horizontalPart(int alignment);
// Vertical part: 0 baseline, 1 bottom, 2 middle, 3 top.
int verticalPart(int alignment);

// The corners of the box a single-line text covers (an estimate from its
// height and width factor; the view measures real glyphs when it paints).
std::array<Point3, 4> textBox(const std::string& utf8Text, const Point3& alignmentPoint,
                              double height, double widthFactor, double rotation,
                              int alignment);

// Number of characters of a UTF-8 text.
std::size_t characterCount(const std::string& utf8Text);

} // namespace pellidor
