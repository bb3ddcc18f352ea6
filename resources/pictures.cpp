// Drawing of the built-in pictures.
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <utility>
#include <vector>

namespace pellidor::pictures {

namespace {

const QColor kInk(0, 0, 0);
const QColor kSteel(70, 90, 130);
const QColor kLoad(200, 0, 0);

QPixmap blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    return pixmap;
}

// ---- Truss schemes -----------------------------------------------------------

struct Member {
    QPointF a, b;
};

struct TrussShape {
    std::vector<Member> members;
    std::vector<QPointF> supports;
};

// A truss of the type in a unit box (x 0..1 left to right, y 0 upper chord,
// 1 lower chord), with eight upper panels.
TrussShape trussShape(int type)
{
    constexpr int n = 8;
    const double d = 1.0 / n;
    const auto up = [&](double x) { return QPointF(x, 0.0); };
    const auto low = [&](double x) { return QPointF(x, 1.0); };
    TrussShape shape;
    auto& m = shape.members;
    const auto chord = [&](const std::vector<QPointF>& nodes) {
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
            m.push_back({nodes[i], nodes[i + 1]});
    };
    std::vector<QPointF> upper, lower;
    for (int i = 0; i <= n; ++i)
        upper.push_back(up(i * d));
    switch (type) {
    case 1: // both chords full length, supports under the lower chord
        for (int i = 0; i <= n; ++i)
            lower.push_back(low(i * d));
        for (int i = 0; i <= n; ++i)
            m.push_back({upper[i], lower[i]});
        for (int i = 0; i < n; ++i)
            m.push_back(i < n / 2 ? Member{upper[i], lower[i + 1]} : Member{lower[i], upper[i + 1]});
        shape.supports = {lower.front(), lower.back()};
        break;
    case 2: // lower chord between the end panels, supports on the upper chord
        for (int i = 0; i <= n - 2; ++i)
            lower.push_back(low((i + 1) * d));
        for (int i = 0; i <= n - 2; ++i)
            m.push_back({upper[i + 1], lower[i]});
        m.push_back({upper[0], lower.front()});
        m.push_back({upper[n], lower.back()});
        for (int i = 0; i < n - 2; ++i)
            m.push_back(i < (n - 2) / 2 ? Member{upper[i + 1], lower[i + 1]}
                                        : Member{lower[i], upper[i + 2]});
        shape.supports = {upper.front(), upper.back()};
        break;
    case 3: // triangulated, lower nodes under the middle of the upper panels
        for (int i = 0; i < n; ++i)
            lower.push_back(low((i + 0.5) * d));
        for (int i = 0; i < n; ++i) {
            m.push_back({upper[i], lower[i]});
            m.push_back({lower[i], upper[i + 1]});
        }
        shape.supports = {upper.front(), upper.back()};
        break;
    case 4: // lower panels two upper panels long
        for (int i = 0; i < n / 2; ++i)
            lower.push_back(low((2 * i + 1) * d));
        for (int i = 0; i < n / 2; ++i) {
            m.push_back({upper[2 * i], lower[i]});
            m.push_back({upper[2 * i + 1], lower[i]});
            m.push_back({lower[i], upper[2 * i + 2]});
        }
        shape.supports = {upper.front(), upper.back()};
        break;
    default: { // pitched upper chord, supports under the lower chord
        for (int i = 0; i <= n; ++i)
            lower.push_back(low(i * d));
        upper.clear();
        for (int i = 0; i <= n; ++i)
            upper.push_back(QPointF(i * d, 1.0 - (1.0 - std::abs(i * d - 0.5) * 2.0)));
        for (int i = 1; i < n; ++i)
            m.push_back({upper[i], lower[i]});
        for (int i = 1; i < n - 1; ++i)
            m.push_back(i < n / 2 ? Member{upper[i], lower[i + 1]} : Member{lower[i], upper[i + 1]});
        shape.supports = {lower.front(), lower.back()};
        break;
    }
    }
    chord(upper);
    chord(lower);
    return shape;
}

void drawSupport(QPainter& p, QPointF at, double size, bool fixed)
{
    const QPolygonF triangle{at, at + QPointF(-size / 2, size), at + QPointF(size / 2, size)};
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(triangle);
    const double base = at.y() + size + 2;
    p.drawLine(QPointF(at.x() - size * 0.8, base), QPointF(at.x() + size * 0.8, base));
    if (!fixed)
        p.drawLine(QPointF(at.x() - size * 0.8, base + 3), QPointF(at.x() + size * 0.8, base + 3));
}

QPixmap truss(int type, int width, int height, bool annotated)
{
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double support = annotated ? 12.0 : 6.0;
    const double marginX = annotated ? 30.0 : 6.0;
    const double top = annotated ? 22.0 : 4.0;
    const double bottom = height - (annotated ? 40.0 : support + 6.0);
    const auto place = [&](QPointF u) {
        return QPointF(marginX + u.x() * (width - 2 * marginX), top + u.y() * (bottom - top));
    };
    const TrussShape shape = trussShape(type);
    p.setPen(QPen(kSteel, annotated ? 2.0 : 1.2));
    for (const Member& member : shape.members)
        p.drawLine(place(member.a), place(member.b));
    p.setPen(QPen(kInk, 1.0));
    for (std::size_t i = 0; i < shape.supports.size(); ++i)
        drawSupport(p, place(shape.supports[i]), support, i == 0);
    if (annotated) {
        const QPointF left = place({0.0, 1.0});
        const QPointF right = place({1.0, 1.0});
        const double y = bottom + 30;
        p.drawLine(QPointF(left.x(), y), QPointF(right.x(), y));
        p.drawLine(QPointF(left.x(), y - 4), QPointF(left.x(), y + 4));
        p.drawLine(QPointF(right.x(), y - 4), QPointF(right.x(), y + 4));
        p.drawText(QRectF(left.x(), y - 16, right.x() - left.x(), 14), Qt::AlignCenter, "L");
        const double x = width - marginX / 2;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.drawText(QRectF(x - 14, (top + bottom) / 2 - 7, 12, 14), Qt::AlignCenter, "H");
    }
    return pixmap;
}

// ---- Sections ----------------------------------------------------------------

// Shapes in a 100 × 100 box.
QPainterPath angle(QPointF corner, double legX, double legY, double t, bool flipX = false,
                   bool flipY = false)
{
    const double sx = flipX ? -1 : 1;
    const double sy = flipY ? -1 : 1;
    QPolygonF outline{corner,
                      corner + QPointF(sx * legX, 0),
                      corner + QPointF(sx * legX, sy * -t),
                      corner + QPointF(sx * t, sy * -t),
                      corner + QPointF(sx * t, sy * -legY),
                      corner + QPointF(0, sy * -legY)};
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QPainterPath channel(QPointF topLeft, double h, double b, double t, bool facingLeft = false)
{
    const double s = facingLeft ? -1 : 1;
    QPolygonF outline{topLeft,
                      topLeft + QPointF(s * b, 0),
                      topLeft + QPointF(s * b, t),
                      topLeft + QPointF(s * t, t),
                      topLeft + QPointF(s * t, h - t),
                      topLeft + QPointF(s * b, h - t),
                      topLeft + QPointF(s * b, h),
                      topLeft + QPointF(0, h)};
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QPainterPath layoutPath(int layout)
{
    QPainterPath path;
    switch (layout) {
    case 1: path = angle({30, 85}, 45, 70, 9); break;
    case 2: // two angles as a T, long legs in the truss plane (vertical)
        path = angle({54, 85}, 30, 70, 8);
        path.addPath(angle({46, 85}, 30, 70, 8, true));
        break;
    case 3: // the same with the long legs out of plane (horizontal)
        path = angle({54, 70}, 42, 45, 8);
        path.addPath(angle({46, 70}, 42, 45, 8, true));
        break;
    case 4: // crosswise
        path = angle({54, 46}, 30, 40, 7);
        path.addPath(angle({46, 54}, 30, 40, 7, true, true));
        break;
    case 5: path = channel({35, 10}, 80, 40, 8); break;
    case 6:
        path.addRect(20, 10, 60, 9);
        path.addRect(45.5, 19, 9, 62);
        path.addRect(20, 81, 60, 9);
        break;
    case 7:
        path.addRect(15, 15, 70, 10);
        path.addRect(45, 25, 10, 65);
        break;
    case 8: // two channels back to back as an I
        path = channel({54, 10}, 80, 32, 7);
        path.addPath(channel({46, 10}, 80, 32, 7, true));
        break;
    case 9:
        path.addRect(28, 8, 44, 84);
        path.addRect(35, 15, 30, 70);
        break;
    case 10:
        path.addRect(8, 28, 84, 44);
        path.addRect(15, 35, 70, 30);
        break;
    case 11:
        path.addEllipse(QPointF(50, 50), 40, 40);
        path.addEllipse(QPointF(50, 50), 32, 32);
        break;
    default: break;
    }
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPixmap section(int layout, int width, int height)
{
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width / 100.0, height / 100.0);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kSteel);
    p.drawPath(layoutPath(layout));
    return pixmap;
}

// A paired section with its gap dimensioned "g".
QPixmap pairedSection(int layout)
{
    constexpr int width = 285;
    constexpr int height = 325;
    QPixmap pixmap = section(layout, width, width);
    QPixmap framed = blank(width, height);
    QPainter p(&framed);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, pixmap);
    const double scale = width / 100.0;
    const double left = 46 * scale;
    const double right = 54 * scale;
    const double y = width + 12;
    p.setPen(QPen(kInk, 1.0));
    p.drawLine(QPointF(left, width - 4), QPointF(left, y + 6));
    p.drawLine(QPointF(right, width - 4), QPointF(right, y + 6));
    p.drawLine(QPointF(left - 30, y), QPointF(right + 30, y));
    const auto arrowHead = [&](QPointF tip, double direction) {
        p.drawLine(tip, tip + QPointF(direction * 8, -4));
        p.drawLine(tip, tip + QPointF(direction * 8, 4));
    };
    arrowHead({left, y}, -1);
    arrowHead({right, y}, 1);
    QFont font = p.font();
    font.setPixelSize(16);
    font.setItalic(true);
    p.setFont(font);
    p.drawText(QRectF(right + 8, y - 20, 30, 18), Qt::AlignLeft | Qt::AlignVCenter, "g");
    return framed;
}

// ---- Loads -------------------------------------------------------------------

void arrow(QPainter& p, QPointF from, QPointF to, double head)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    p.drawLine(to, to - u * head + n * head * 0.45);
    p.drawLine(to, to - u * head - n * head * 0.45);
}

QPixmap loadPicture(bool nodeForce, int width, int height, bool withChord)
{
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double chordY = withChord ? height * 0.72 : height * 0.85;
    const double line = std::max(1.5, width / 40.0);
    if (withChord) {
        p.setPen(QPen(kInk, line));
        p.drawLine(QPointF(width * 0.08, chordY), QPointF(width * 0.92, chordY));
        for (double x : {0.08, 0.36, 0.64, 0.92})
            p.drawLine(QPointF(width * x, chordY - 6), QPointF(width * x, chordY + 6));
    }
    p.setPen(QPen(kLoad, line));
    const double head = std::max(5.0, height * 0.16);
    if (nodeForce) {
        const double x = withChord ? width * 0.36 : width * 0.5;
        arrow(p, QPointF(x, height * 0.1), QPointF(x, chordY - line), head);
        p.drawText(QRectF(x + 4, height * 0.05, width * 0.3, height * 0.3), Qt::AlignLeft, "P");
    } else {
        const double left = withChord ? width * 0.36 : width * 0.12;
        const double right = withChord ? width * 0.64 : width * 0.88;
        const double top = height * 0.25;
        p.drawLine(QPointF(left, top), QPointF(right, top));
        const int count = withChord ? 4 : 3;
        for (int i = 0; i <= count; ++i) {
            const double x = left + (right - left) * i / count;
            arrow(p, QPointF(x, top), QPointF(x, chordY - line), head * 0.8);
        }
        if (withChord)
            p.drawText(QRectF(right + 4, height * 0.05, width * 0.3, height * 0.3), Qt::AlignLeft, "q");
    }
    return pixmap;
}

} // namespace

QPixmap bitmap(int number)
{
    if (number > kTrussSchemeBase && number <= kTrussSchemeBase + kTrussTypeCount)
        return truss(number - kTrussSchemeBase, 420, 170, true);
    for (int layout : {2, 3, 4, 8})
        if (number == pairedSectionBitmap(layout))
            return pairedSection(layout);
    if (number == kNodeForceBitmap || number == kPanelLoadBitmap)
        return loadPicture(number == kNodeForceBitmap, 140, 70, true);
    return {};
}

QPixmap icon(int number)
{
    if (number == kNodeForceIcon || number == kPanelLoadIcon)
        return loadPicture(number == kNodeForceIcon, 32, 32, false);
    return {};
}

QPixmap trussThumbnail(int type)
{
    if (type < 1 || type > kTrussTypeCount)
        return {};
    return truss(type, 100, 44, false);
}

QPixmap layoutPicture(int layout)
{
    if (layout < 1 || layout > 11)
        return {};
    // Drawn large: the windows scale it down to their controls.
    return section(layout, 160, 160);
}

int pairedSectionBitmap(int layout)
{
    switch (layout) {
    case 2: return 205;
    case 3: return 206;
    case 4: return 207;
    case 8: return 208;
    default: return 0;
    }
}

QPixmap applicationIcon()
{
    return truss(1, 48, 24, false).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap warningIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(255, 210, 0));
    p.drawPolygon(QPolygonF{QPointF(12, 1.5), QPointF(22.5, 21.5), QPointF(1.5, 21.5)});
    p.setPen(QPen(kInk, 2.4));
    p.drawLine(QPointF(12, 8), QPointF(12, 15));
    p.drawPoint(QPointF(12, 18.5));
    return pixmap;
}

const SmallScheme& smallScheme()
{
    static const SmallScheme scheme{
        {600, 150, 3000, 150},
        {150, 1050, 3450, 1050},
        {{{600, 150, 1200, 1050}, {2400, 1050, 3000, 150}}},
        {{{1200, 150, 1200, 1050}, {1800, 150, 1800, 1050}, {2400, 150, 2400, 1050}}},
        {150, 1050, 600, 150},
    };
    return scheme;
}

// The members the group lines leave out: the right support diagonal, the
// verticals under the chord ends and the middle diagonals.
QPixmap smallSchemePicture()
{
    const int width = kSmallSchemeWidth / 15;
    const int height = kSmallSchemeHeight / 15;
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    const TwipLine others[] = {
        {3000, 150, 3450, 1050}, {600, 150, 600, 1050}, {3000, 150, 3000, 1050},
        {1200, 1050, 1800, 150}, {1800, 150, 2400, 1050},
    };
    for (const TwipLine& l : others)
        p.drawLine(QPointF(l.x1 / 15.0, l.y1 / 15.0), QPointF(l.x2 / 15.0, l.y2 / 15.0));
    return pixmap;
}

} // namespace pellidor::pictures
