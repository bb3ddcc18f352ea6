// Painting of the load-scheme preview.
#include "loadschemeview.h"

#include <QPainter>

namespace pellidor {

LoadSchemeView::LoadSchemeView(const LoadPreview& preview, QWidget* parent)
    : QFrame(parent), preview_(preview)
{
}

void LoadSchemeView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double sx = width() / double(LoadPreview::kWidth);
    const double sy = height() / double(LoadPreview::kHeight);
    const auto drawLines = [&](const std::vector<PreviewLine>& lines) {
        for (const auto& line : lines) {
            if (!line.visible)
                continue;
            painter.setPen(QPen(colorOf(line.colour), line.width));
            painter.drawLine(QPointF(line.x1 * sx, line.y1 * sy), QPointF(line.x2 * sx, line.y2 * sy));
        }
    };
    const QFontMetrics metrics(font());
    const auto drawLabels = [&](const std::vector<PreviewLabel>& labels) {
        for (const auto& label : labels) {
            if (!label.visible)
                continue;
            const QString text = QString::fromStdString(label.caption);
            const QRectF box(label.left * sx, label.top * sy, metrics.horizontalAdvance(text) + 2,
                             metrics.height());
            painter.fillRect(box, colorOf(kColorCaptionText));
            painter.setPen(colorOf(kColorWindowText));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    };

    drawLines(preview_.linPoyas);
    drawLines(preview_.linStart);
    for (const ChordGlyphs* glyphs : {&preview_.upper, &preview_.lower}) {
        for (const auto& lines : glyphs->arrow)
            drawLines(lines);
        drawLines(glyphs->panelMarks);
        drawLabels(glyphs->nodeLabels);
        drawLabels(glyphs->panelLabels);
    }
}

} // namespace pellidor
