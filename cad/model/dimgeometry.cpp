// The shared geometry of rotated dimensions and of text boxes.
#include "dimgeometry.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace pellidor {

namespace {

// Closed filled arrowheads are three times as long as they are wide.
constexpr double kArrowHalfWidth = 1.0 / 6.0;
// Average advance of a character, relative to the text height.
constexpr double kCharacterAdvance = 0.8;
// Depth of descenders below the baseline, relative to the text height.
constexpr double kDescent = 0.25;

Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator*(Point3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Point3 a) { return std::sqrt(dot(a, a)); }

// Returns a scaled to length 1. A vector shorter than 1e-12 has no direction, so the caller's
// fallback is returned instead of dividing by a near-zero length.
Point3 unit(Point3 a, Point3 fallback)
{
    const double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : fallback;
}

// The extension line from a measured point to the dimension line: it starts
// DIMEXO away from the point and ends DIMEXE beyond the line.
bool extensionLine(Point3 measured, Point3 onDimLine, const DimValues& v, Segment& line)
{
    const Point3 toLine = onDimLine - measured;
    // A measured point already on the dimension line (closer than 1e-9) gives no direction, so no
    // extension line is made and the caller's has-flag stays false.
    if (length(toLine) < 1e-9)
        return false;
    const Point3 dir = unit(toLine, {});
    // Both ends move along the same direction, away from the measured point. With extOffset 0.625,
    // extExtension 1.25 and scale 2, a point at (0,0) with the line at (0,10) gives a segment from
    // (0,1.25) to (0,12.5).
    line.from = measured + dir * (v.extOffset * v.scale);
    line.to = onDimLine + dir * (v.extExtension * v.scale);
    return true;
}

std::array<Point3, 3> arrowhead(Point3 tip, Point3 inward, Point3 normal, double size)
{
    // The base sits size units from the tip along inward, and its corners sit size/6 to either
    // side. Size 2.5 gives a triangle 2.5 long and about 0.83 wide.
    const Point3 back = tip + inward * size;
    return {tip, back + normal * (size * kArrowHalfWidth), back - normal * (size * kArrowHalfWidth)};
}

// Text along a line reads left to right, or bottom to top.
double readableAngle(double angle)
{
    // fmod keeps the sign of a negative angle, so the next step brings the angle into [0, 2π).
    double a = std::fmod(angle, 2 * std::numbers::pi);
    if (a < 0)
        a += 2 * std::numbers::pi;
    // Angles from just past 90° through 270° would read upside down, so they turn by half a turn.
    // 180° becomes 0°, and both 270° and -90° end at 90°, reading bottom to top. Exactly 90°
    // stays.
    if (a > std::numbers::pi / 2 + 1e-9 && a <= 3 * std::numbers::pi / 2 + 1e-9)
        a -= std::numbers::pi;
    return a;
}

} // namespace

std::string dimensionText(double measurement, int decimals)
{
    char buffer[64];
    // Rounds to the given decimals in the current rounding mode. For example, 3.14159 with 2
    // decimals gives 314.159, which rounds to 314 and then becomes 3.14.
    const double rounded = std::nearbyint(measurement * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    // A result that rounds to zero, -0.0 included, is written as 0.0, so a tiny negative length
    // never prints with a minus sign.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

DimensionGeometry rotatedDimensionGeometry(const Point3& ext1, const Point3& ext2,
                                           const Point3& dimLinePoint, double rotation,
                                           const DimValues& v)
{
    DimensionGeometry g;
    // along is the measuring direction and across is its left perpendicular. Only the distance
    // along counts as the measurement.
    const Point3 along{std::cos(rotation), std::sin(rotation), 0.0};
    const Point3 across{-along.y, along.x, 0.0};

    // Each extension line meets the dimension line where it crosses its
    // measured point's perpendicular.
    const Point3 q1 = ext1 + across * dot(dimLinePoint - ext1, across);
    // With rotation 0, ext1 (0,0), ext2 (3,4) and dimLinePoint (0,10), this gives q1 (0,10), q2
    // (3,10) and a measurement of 3.
    const Point3 q2 = ext2 + across * dot(dimLinePoint - ext2, across);
    g.measurement = std::fabs(dot(ext2 - ext1, along));
    g.text = dimensionText(g.measurement, v.decimals);
    g.hasExtLine1 = extensionLine(ext1, q1, v, g.extLine1);
    g.hasExtLine2 = extensionLine(ext2, q2, v, g.extLine2);
    g.dimLine = {q1, q2};

    // inward points from the first tip toward the second, falling back to along when both
    // coincide. The second arrow uses the opposite direction, so both tips sit on the extension
    // lines with their bodies between them.
    const Point3 inward = unit(q2 - q1, along);
    const Point3 normal{-inward.y, inward.x, 0.0};
    const double arrowSize = v.arrow * v.scale;
    g.arrow1 = arrowhead(q1, inward, normal, arrowSize);
    g.arrow2 = arrowhead(q2, inward * -1.0, normal, arrowSize);

    g.textHeight = v.textHeight * v.scale;
    const Point3 middle = (q1 + q2) * 0.5;
    const bool horizontalText = v.textInsideHorizontal != 0;
    g.textRotation = horizontalText ? 0.0 : readableAngle(rotation);
    if (v.textAbove == 0) {
        g.textMiddle = middle;
    } else {
        // Above the line: on the left of the text's reading direction.
        const double readAngle = horizontalText ? 0.0 : g.textRotation;
        const Point3 up{-std::sin(readAngle), std::cos(readAngle), 0.0};
        // Horizontal text on a dimension line that is not horizontal stays centred on the line.
        // Otherwise the text rises by gap plus half its height: 0.625 + 1.25 = 1.875 at scale 1.
        const double offset = horizontalText && std::fabs(along.y) > 1e-9
                                  ? 0.0
                                  : v.gap * v.scale + g.textHeight / 2;
        g.textMiddle = middle + up * offset;
    }
    return g;
}

int horizontalPart(int alignment)
{
    // Aligned, fit, left and any number outside the enum count as left.
    switch (alignment) {
    case AlignCenter: case AlignMiddle: case AlignTopCenter: case AlignMiddleCenter:
    case AlignBottomCenter:
        return 1;
    case AlignRight: case AlignTopRight: case AlignMiddleRight: case AlignBottomRight:
        return 2;
    default:
        return 0;
    }
}

int verticalPart(int alignment)
{
    // This relies on the enum order, in which each row of three alignments is consecutive.
    // AlignMiddle is middle, and the other values below 6 sit on the baseline.
    if (alignment >= AlignTopLeft && alignment <= AlignTopRight)
        return 3;
    if (alignment >= AlignMiddleLeft && alignment <= AlignMiddleRight)
        return 2;
    if (alignment >= AlignBottomLeft && alignment <= AlignBottomRight)
        return 1;
    return alignment == AlignMiddle ? 2 : 0;
}

std::size_t characterCount(const std::string& utf8Text)
{
    std::size_t count = 0;
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), one per character. A
    // two-byte character followed by a digit counts 2.
    for (unsigned char c : utf8Text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::array<Point3, 4> textBox(const std::string& utf8Text, const Point3& alignmentPoint,
                              double height, double widthFactor, double rotation, int alignment)
{
    // For example, 5 characters at height 2.5 with width factor 1 give a width of 5 × 2.5 × 1 ×
    // 0.8 = 10.
    const double width = static_cast<double>(characterCount(utf8Text)) * height * widthFactor *
                         kCharacterAdvance;
    // left is 0, -width/2 or -width for left, centre or right alignment.
    const double left = -width * horizontalPart(alignment) / 2.0;
    double bottom = -kDescent * height; // baseline alignment
    switch (verticalPart(alignment)) {
    case 1: bottom = 0.0; break;
    case 2: bottom = -height / 2; break;
    case 3: bottom = -height; break;
    default: break;
    }
    // Only baseline text also covers its descent, making its box 1.25 heights tall. Every other
    // box is exactly one height tall.
    const double top = bottom + height + (verticalPart(alignment) == 0 ? kDescent * height : 0.0);
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Rotates (u, w) about the alignment point by rotation and keeps the point's z.
    auto place = [&](double u, double w) {
        return Point3{alignmentPoint.x + u * c - w * s, alignmentPoint.y + u * s + w * c,
                      alignmentPoint.z};
    };
    return {place(left, bottom), place(left + width, bottom), place(left + width, top),
            place(left, top)};
}

} // namespace pellidor
