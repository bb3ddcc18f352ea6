// Painting of the load-scheme preview.
#include "loadschemeview.h"

#include <QPainter>

namespace pellidor {

namespace {

constexpr double kTwipsPerPixel = 15.0; // at 96 dots per inch

QColor colourOf(std::uint32_t code, const QPalette& palette)
{
    switch (code) {
    case kWindowTextColour: return palette.color(QPalette::WindowText);
    case kCaptionTextColour: return palette.color(QPalette::Base);
    default: return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
    }
}

} // namespace

LoadSchemeView::LoadSchemeView(const LoadPreview& preview, QWidget* parent)
    : QWidget(parent), preview_(preview)
{
    setObjectName("Picture1");
    setToolTip(QStringLiteral("Схема нагружения поясов фермы"));
    setAutoFillBackground(true);
}

QSize LoadSchemeView::sizeHint() const
{
    return QSize(qRound(LoadPreview::kWidth / kTwipsPerPixel),
                 qRound(LoadPreview::kHeight / kTwipsPerPixel));
}

void LoadSchemeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double sx = width() / double(LoadPreview::kWidth);
    const double sy = height() / double(LoadPreview::kHeight);
    auto drawLines = [&](const std::vector<PreviewLine>& lines) {
        for (const auto& line : lines) {
            if (!line.visible)
                continue;
            painter.setPen(QPen(colourOf(line.colour, palette()), line.width));
            painter.drawLine(QPointF(line.x1 * sx, line.y1 * sy), QPointF(line.x2 * sx, line.y2 * sy));
        }
    };
    auto drawLabels = [&](const std::vector<PreviewLabel>& labels) {
        const QFontMetrics metrics(font());
        for (const auto& label : labels) {
            if (!label.visible)
                continue;
            const QString text = QString::fromStdString(label.caption);
            const QRectF box(label.left * sx, label.top * sy, metrics.horizontalAdvance(text) + 2,
                             metrics.height());
            painter.fillRect(box, colourOf(kCaptionTextColour, palette()));
            painter.setPen(palette().color(QPalette::WindowText));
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
