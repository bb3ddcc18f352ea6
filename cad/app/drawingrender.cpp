// Painting lines, texts and dimensions of a drawing.
#include "drawingrender.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellidor {

namespace {

// Radians to degrees, since QPainter::rotate takes degrees while the drawing's angles are
// multiplied by this factor.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Glyphs are laid out at this pixel size and scaled to the text's height.
constexpr int kLayoutPixels = 100;

// Layer "Main" is near black, "Dimension" blue, and every other layer mid grey; the layer name is
// matched through sameName.
QColor layerColor(const std::string& layer)
{
    if (sameName(layer, "Main"))
        return QColor(20, 20, 20);
    if (sameName(layer, "Dimension"))
        return QColor(25, 70, 170);
    return QColor(90, 90, 90);
}

double penWidth(int lineweight)
{
    return lineweight > 0 ? std::max(1.0, lineweight / 25.0) : 1.0;
}

// The font is built once on first use and shared by every text. The painter's scale, not the font
// size, sets how large a text appears.
const QFont& textFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(kLayoutPixels);
        return f;
    }();
    return font;
}

struct TextLook {
    double height, widthFactor, oblique, rotation;
    int alignment;
};

// The text's height in pixels is its height times the view scale; a text under half a pixel is
// skipped. k maps layout pixels to that height through the capitals' height, with 70 used when the
// font reports none. For example, height 2.5 at scale 4 is 10 pixels, and with a cap height of 70,
// k is about 0.143. x moves the text left by half its width for each unit of
// horizontalPart(alignment).
void paintText(QPainter& painter, const ViewTransform& view, const std::string& utf8,
               const Point3& at, const TextLook& look)
{
    const double pixels = look.height * view.scale;
    if (pixels < 0.5)
        return;
    const QString text = QString::fromStdString(utf8);
    const QFontMetricsF metrics(textFont());
    const double capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : 0.7 * kLayoutPixels;
    const double k = pixels / capHeight; // the text's height is its capitals' height
    const double width = metrics.horizontalAdvance(text);
    const double x = -width * horizontalPart(look.alignment) / 2.0;
    double baseline = 0.0;
    // Alignments up to AlignFit, except AlignMiddle, sit on the baseline (case 0). Otherwise
    // verticalPart picks the placement: 1 lifts the baseline by the descent so the descenders end
    // at the point, 2 centres the capitals on it, and 3 hangs the capitals' tops from it.
    switch (look.alignment <= AlignFit && look.alignment != AlignMiddle ? 0
                                                                          : verticalPart(look.alignment)) {
    case 1: baseline = -metrics.descent(); break;
    case 2: baseline = capHeight / 2; break;
    case 3: baseline = capHeight; break;
    default: break;
    }
    // The steps run in this order: move to the point, rotate (negated because screen y points
    // down), scale with the width factor, then shear for the slant. This way the width factor and
    // slant act along the text's own axes. save/restore keeps these changes from reaching the next
    // entity.
    painter.save();
    painter.translate(view.toScreen(at));
    painter.rotate(-look.rotation * kDegrees);
    painter.scale(k * look.widthFactor, k);
    painter.shear(-std::tan(look.oblique), 0);
    painter.setFont(textFont());
    painter.drawText(QPointF(x, baseline), text);
    painter.restore();
}

// Extension lines are drawn only when the geometry has them. Arrows are filled in the pen's
// colour. The text is centred on textMiddle with its style's width and slant, falling back to 1
// and 0 when the dimension's text style is not found.
void paintDimension(QPainter& painter, const ViewTransform& view, const AcadDocument& doc,
                    const AcadDimRotated& dim)
{
    const DimensionGeometry g = dim.geometry();
    const auto line = [&](const Segment& s) {
        painter.drawLine(view.toScreen(s.from), view.toScreen(s.to));
    };
    line(g.dimLine);
    if (g.hasExtLine1)
        line(g.extLine1);
    if (g.hasExtLine2)
        line(g.extLine2);
    painter.save();
    painter.setBrush(painter.pen().color());
    for (const auto& arrow : {g.arrow1, g.arrow2}) {
        QPolygonF triangle;
        for (const Point3& p : arrow)
            triangle << view.toScreen(p);
        painter.drawPolygon(triangle);
    }
    painter.restore();
    const auto style = doc.TextStyles().find(dim.TextStyle());
    paintText(painter, view, g.text, g.textMiddle,
              {g.textHeight, style ? style->Width() : 1.0, style ? style->ObliqueAngle() : 0.0,
               g.textRotation, AlignMiddleCenter});
}

} // namespace

// Flips y. For example, with a size of 200x100, a centre of (10,10) and a scale of 2, the drawing
// point (15,20) lands at (100+10, 50-20) = (110,30).
QPointF ViewTransform::toScreen(const Point3& p) const
{
    return {size.width() / 2 + (p.x - center.x()) * scale,
            size.height() / 2 - (p.y - center.y()) * scale};
}

// The exact inverse of toScreen, so toDrawing(toScreen(p)) gives back p's x and y.
QPointF ViewTransform::toDrawing(const QPointF& screen) const
{
    return {center.x() + (screen.x() - size.width() / 2) / scale,
            center.y() - (screen.y() - size.height() / 2) / scale};
}

// Empty extents or an empty size leave scale 1 and the default centre. Each side is held at 1e-9
// or more, so a drawing that is one horizontal line does not divide by zero. For example, extents
// 0..100 by 0..50 in 200x100 with margin 0.05 give a usable 0.9, min(180/100, 90/50) = 1.8, and a
// centre of (50,25).
ViewTransform fitTransform(const Extents& extents, const QSizeF& size, double margin)
{
    ViewTransform view;
    view.size = size;
    if (extents.empty() || size.isEmpty())
        return view;
    const double w = std::max(extents.max.x - extents.min.x, 1e-9);
    const double h = std::max(extents.max.y - extents.min.y, 1e-9);
    const double usable = 1.0 - 2 * margin;
    view.scale = std::min(size.width() * usable / w, size.height() * usable / h);
    view.center = {(extents.min.x + extents.max.x) / 2, (extents.min.y + extents.max.y) / 2};
    return view;
}

// Entities on frozen or switched-off layers are skipped. An entity whose layer is not found is
// still drawn, with width 1. Only lines, texts and rotated dimensions are painted; other kinds of
// entity are passed over. A left-aligned text is placed by its insertion point, and any other
// alignment by its alignment point.
void paintDrawing(QPainter& painter, const AcadDocument& document, const ViewTransform& view)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& entity : document.entities()) {
        const auto layer = document.Layers().find(entity->Layer());
        if (layer && (layer->Freeze() || !layer->LayerOn()))
            continue;
        QPen pen(layerColor(entity->Layer()));
        pen.setWidthF(penWidth(layer ? layer->Lineweight() : -3));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        if (const auto* line = dynamic_cast<const AcadLine*>(entity.get())) {
            painter.drawLine(view.toScreen(line->StartPoint()), view.toScreen(line->EndPoint()));
        } else if (const auto* text = dynamic_cast<const AcadText*>(entity.get())) {
            const Point3& at = text->Alignment() == AlignLeft ? text->InsertionPoint()
                                                                : text->TextAlignmentPoint();
            paintText(painter, view, text->TextString(), at,
                      {text->Height(), text->ScaleFactor(), text->ObliqueAngle(), text->Rotation(),
                       text->Alignment()});
        } else if (const auto* dim = dynamic_cast<const AcadDimRotated*>(entity.get())) {
            paintDimension(painter, view, document, *dim);
        }
    }
}

QImage renderDrawing(const AcadDocument& document, const QSize& size)
{
    return renderDrawing(document, size, document.extents());
}

// The painter is ended before the image is returned, so all painting is finished on it.
QImage renderDrawing(const AcadDocument& document, const QSize& size, const Extents& area)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDrawing(painter, document, fitTransform(area, QSizeF(size)));
    painter.end();
    return image;
}

} // namespace pellidor
